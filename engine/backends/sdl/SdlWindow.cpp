/*
 * Owns the SDL window, its OpenGL context and the open game controllers, and turns SDL's event
 * queue into PlatformEvents. Open builds everything in the order SDL needs and hands out a window
 * only if each required step worked; the destructor undoes whatever was reached. PollEvents
 * handles F11 and controller plugging itself, then lets translator_ convert each event using the
 * current geometry. The GL calls here rely on the context that Open makes current.
 */
#include "engine/backends/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/Image.h"

namespace engine::sdl {

WindowResult SdlWindow::Open(const WindowOptions& options) {
    WindowResult result;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing, so an empty DISPLAY without Wayland
    // fails here before SDL is started.
    if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0)) {
        result.error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return result;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        result.error = std::string("cannot start SDL video: ") + SDL_GetError();
        return result;
    }
    // Made only once the video subsystem runs, because the destructor always quits that subsystem.
    // From here on a plain return cleans up the partly built window.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (w->window_ == nullptr) {
        result.error = std::string("cannot open a window: ") + SDL_GetError();
        return result;  // the destructor quits the subsystem
    }
    w->fullscreen_ = options.fullscreen;
    // A failed icon load is ignored; the window simply opens without it.
    if (!options.iconFile.empty())
        w->SetIcon(options.iconFile);
    if (options.minWidth > 0 && options.minHeight > 0)
        SDL_SetWindowMinimumSize(w->window_, options.minWidth, options.minHeight);
    // Controllers already plugged in arrive as "device added" events once the subsystem runs.
    w->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Creating the context also makes it current, which the version check and SetVsync below
    // depend on.
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        result.error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return result;
    }
    // epoxy gives the version as major times 10 plus minor: 3.1 is 31, fails the test and is
    // printed as "3.1".
    if (epoxy_gl_version() < 33) {
        result.error = "OpenGL 3.3 is required, the driver offers " +
                       std::to_string(epoxy_gl_version() / 10) + "." +
                       std::to_string(epoxy_gl_version() % 10);
        return result;
    }
    w->SetVsync(options.vsync);
    result.window = std::move(w);
    return result;
}

bool SdlWindow::SetIcon(const std::string& pngFile) {
    render::Image image;
    try {
        image = render::LoadImageFile(pngFile);
    } catch (const std::exception&) {
        return false;
    }
    // SDL wants rows top-down; RGBA bytes in memory order are SDL's ABGR8888 on little-endian machines.
    std::vector<std::uint8_t> rows(image.rgba.size());
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    // The image stores its bottom row first, so rows are copied in reverse: with height 3, row 0
    // comes from row 2 and row 2 from row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * stride, stride,
                    rows.data() + static_cast<std::size_t>(y) * stride);
    // The surface borrows the pixels of rows instead of copying them, so rows must outlive it.
    // SDL_SetWindowIcon makes its own copy, after which both can go.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        rows.data(), image.width, image.height, 32, static_cast<int>(stride), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

// Releases in reverse order of creation: controllers before their subsystem, the context before
// its window, video last. The checks let it run on a window that Open abandoned halfway.
SdlWindow::~SdlWindow() {
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (controllers_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ScreenGeometry SdlWindow::Geometry() const {
    ScreenGeometry g;
    SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
    SDL_GL_GetDrawableSize(window_, &g.drawableWidth, &g.drawableHeight);
    // Sizes are kept at 1 or more, so callers can divide by them even if SDL reports 0.
    g.windowWidth = std::max(g.windowWidth, 1);
    g.windowHeight = std::max(g.windowHeight, 1);
    g.drawableWidth = std::max(g.drawableWidth, 1);
    g.drawableHeight = std::max(g.drawableHeight, 1);
    return g;
}

float SdlWindow::Dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        return ddpi;
    }
    return 96;
}

bool SdlWindow::PollEvents(std::vector<PlatformEvent>& out) {
    SDL_Event e;
    const ScreenGeometry geometry = Geometry();
    while (SDL_PollEvent(&e) != 0) {
        // Key repeats are skipped, or holding F11 would keep flipping the mode.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
            ToggleFullscreen();
        }
        // For an added device, which is a device index; for a removed one it is a joystick
        // instance id. That is why removal has to compare ids to find the controller.
        if (e.type == SDL_CONTROLLERDEVICEADDED && SDL_IsGameController(e.cdevice.which)) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_.push_back(pad);
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    break;
                }
            }
        }
        // Window events may be resizes, so they read the size afresh; the others share the one
        // read at the start of the poll.
        const ScreenGeometry g = e.type == SDL_WINDOWEVENT ? Geometry() : geometry;
        if (std::optional<PlatformEvent> p = translator_.Translate(e, g)) {
            // Stays true once set, so later polls keep returning false.
            quit_ = quit_ || p->kind == PlatformEventKind::Quit;
            out.push_back(*p);
        }
    }
    return !quit_;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::SetVsync(bool on) {
    // Turning vsync off records false whatever the driver answers; turning it on records true only
    // if interval -1 (adaptive) or 1 was accepted.
    if (!on) {
        vsync_ = false;
        return SDL_GL_SetSwapInterval(0) == 0;
    }
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return vsync_;
}

std::string SdlWindow::GlDescription() const {
    const auto str = [](GLenum e) {
        // glGetString can return null, for example without a current context, and a std::string
        // must not be built from that.
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " / " + str(GL_VERSION);
}

}  // namespace engine::sdl
