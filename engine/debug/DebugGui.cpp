/*
 * Feeds the runtime's pointer events to an ImGui context of its own, lets the registered panels
 * draw into it and renders the result later. OnInputCapture builds the whole frame and decides
 * whether the overlay claims the pointer; OnRender only submits the draw data that frame left
 * behind. The context is created on the first input pass that finds a panel, so a runtime without
 * panels never sets one up. ImGui's current context is global state, which is why each entry point
 * switches to this one for a scope.
 */
#include "engine/debug/DebugGui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Runtime.h"

namespace engine::debug {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr float kFontPixels = 15.0f;
constexpr int kMouseButtons = 3;

// Makes the runtime's context ImGui's current one for a scope, then puts back whatever was current.
class CurrentContext {
public:
    explicit CurrentContext(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContext() { ImGui::SetCurrentContext(_previous); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    ImGuiContext* _previous;
};

float ScaleFor(const ScreenSettings& screen) {
    // Heights up to 960 pixels give 1, 1440 gives 1.5 and 2160 gives 2.25; from 3840 on the scale
    // stays at 4.
    return std::clamp(static_cast<float>(screen.height) / 960.0f, 1.0f, 4.0f);
}

}  // namespace

DebugGuiModule::DebugGuiModule(std::unique_ptr<DebugGuiRenderer> renderer) : _renderer(std::move(renderer)) {
    _panels.reserve(4);
}

DebugGuiModule::~DebugGuiModule() {
    // The renderer is attached only in CreateContext, so without a context there is nothing to
    // detach. Otherwise Detach has to run before DestroyContext, while the context it was attached
    // to is still there and current.
    if (!_context)
        return;
    CurrentContext scope(_context);
    if (_renderer)
        _renderer->Detach();
    ImGui::DestroyContext(_context);
}

DebugGuiModule& DebugGuiModule::Of(Runtime& runtime) {
    if (auto* existing = runtime.FindModule<DebugGuiModule>())
        return *existing;
    return runtime.AddModule<DebugGuiModule>();
}

void DebugGuiModule::Add(DebugPanel& panel) {
    // Adding a panel twice keeps one entry. The list holds plain pointers, so a panel must be
    // removed before it is destroyed.
    if (std::find(_panels.begin(), _panels.end(), &panel) == _panels.end())
        _panels.push_back(&panel);
}

void DebugGuiModule::Remove(DebugPanel& panel) {
    const auto it = std::find(_panels.begin(), _panels.end(), &panel);
    if (it == _panels.end())
        return;
    // Erasing during DrawPanels would shift the later entries under its index: with entry 1 gone,
    // the old entry 2 would move to 1 and the loop would go on at 2, skipping it.
    if (_drawing)
        *it = nullptr;  // compacted when the panels are done
    else
        _panels.erase(it);
}

std::size_t DebugGuiModule::PanelCount() const {
    // Removals during drawing leave null entries, so the vector's size can be larger than the
    // number of panels.
    return static_cast<std::size_t>(std::count_if(_panels.begin(), _panels.end(), [](auto* p) { return p; }));
}

void DebugGuiModule::CreateContext(Runtime& runtime) {
    CurrentContext scope(ImGui::GetCurrentContext());  // puts back what was current, also on errors
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    IMGUI_CHECKVERSION();
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from loading or saving window layout on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    const float scale = ScaleFor(runtime.Screen());
    ImGui::GetStyle().ScaleAllSizes(scale);
    std::error_code ec;
    // With the error code overload a filesystem error counts as a missing font instead of
    // throwing.
    if (std::filesystem::is_regular_file(kFontFile, ec)) {
        io.Fonts->AddFontFromFileTTF(kFontFile, kFontPixels * scale);
    } else {
        ImFontConfig config;
        config.SizePixels = 13.0f * scale;
        io.Fonts->AddFontDefault(&config);
        runtime.Diagnostics().Report("debug-gui", std::string("font ") + kFontFile +
                                                      " not found; the overlay uses ImGui's built-in font");
    }
    // Built here so the headless runtime (no renderer to build it) can start frames too.
    io.Fonts->Build();
    if (_renderer) {
        try {
            _renderer->Attach();
        } catch (const std::exception& error) {
            runtime.Diagnostics().Report("debug-gui",
                                         std::string(error.what()) + "; the overlay is not drawn");
            // Dropping the renderer leaves the module as in a headless runtime: panels still run
            // and frames are still built, but OnRender returns early and the destructor has
            // nothing to detach.
            _renderer.reset();
        }
    }
}

void DebugGuiModule::OnInputCapture(Runtime& runtime) {
    // Cleared before the early return, so OnRender does not submit an old frame once the last
    // panel is gone.
    _frameReady = false;
    _captured = false;
    if (PanelCount() == 0) {
        // Pointer events are not followed while no panel shows, so the next FeedPointer must start
        // again from the input state.
        _fedLastFrame = false;
        return;
    }
    if (!_context)
        CreateContext(runtime);
    CurrentContext scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    const ScreenSettings& screen = runtime.Screen();
    io.DisplaySize = ImVec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
    const auto delta = static_cast<float>(runtime.Time().UnscaledDeltaTime());
    // ImGui expects a positive time step, so a zero delta is replaced by a sixtieth of a second.
    io.DeltaTime = delta > 0 ? delta : 1.0f / 60.0f;
    // Has to come after DisplaySize is set, which it uses to flip y, and before NewFrame, which
    // reads the mouse state it writes.
    const PointerEdges edges = FeedPointer(runtime);
    if (_renderer)
        _renderer->NewFrame();
    ImGui::NewFrame();
    DrawPanels(runtime);
    ImGui::Render();
    ++_framesBuilt;
    _frameReady = true;
    // ImGui lets go of the mouse in the frame a press it owns ends off its windows; that release is the
    // overlay's too, or the game would hear the end of a press it never saw begin.
    _captured = io.WantCaptureMouse || (edges.released & _owned) != 0;
    if (_captured) {
        // Only presses in a captured frame become owned. A press on the overlay sets its bit; if
        // the release comes frames later with WantCaptureMouse already false, that bit still
        // captures the release and is cleared below, after the test has used it.
        _owned |= edges.pressed;
        runtime.Input().CapturePointer();
    }
    _owned &= ~edges.released;
}

DebugGuiModule::PointerEdges DebugGuiModule::FeedPointer(Runtime& runtime) {
    const InputState& input = runtime.Input();
    if (!_fedLastFrame) {
        // The game's view is ImGui's starting point: nothing was captured while no panel showed.
        _pointer = input.PointerPosition();
        _held = 0;
        // A button already down when the panels appear counts as held but not owned, so its
        // release alone does not capture the pointer.
        _owned = 0;
        for (int b = 0; b < kMouseButtons; ++b) {
            if (input.IsPointerHeld(b))
                _held |= 1u << b;
        }
    }
    _fedLastFrame = true;
    PointerEdges edges;
    float wheel = 0, wheelH = 0;
    for (const PointerEvent& e : input.PointerEvents()) {
        if (e.phase == PointerPhase::Scroll) {
            wheel += e.scroll.y;
            wheelH += e.scroll.x;
            continue;
        }
        _pointer = e.position;
        // The position is taken before this check, so events without a tracked button still move
        // the pointer.
        if (e.button < 0 || e.button >= kMouseButtons)
            continue;
        const std::uint32_t bit = 1u << e.button;
        if (e.phase == PointerPhase::Down) {
            _held |= bit;
            edges.pressed |= bit;
        } else if (e.phase == PointerPhase::Up) {
            _held &= ~bit;
            edges.released |= bit;
        }
    }
    ImGuiIO& io = ImGui::GetIO();
    // On a screen 1080 pixels high, a pointer at y = 1000 becomes 80.
    io.MousePos = ImVec2(_pointer.x, io.DisplaySize.y - _pointer.y);  // ImGui's origin is the top left
    for (int b = 0; b < kMouseButtons; ++b)
        io.MouseDown[b] =
            ((_held | edges.pressed) & (1u << b)) != 0;  // a click within one frame: down now, up next
    io.MouseWheel = wheel;
    io.MouseWheelH = wheelH;
    return edges;
}

void DebugGuiModule::DrawPanels(Runtime& runtime) {
    _drawing = true;
    // The size is read again on each pass and entries are reached by index, so a panel added by
    // another panel's drawing is safe from reallocation and is drawn in this same frame.
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        DebugPanel* panel = _panels[i];
        if (!panel)
            continue;
        try {
            panel->DrawDebugGui(runtime);
        } catch (...) {
            ImGui::ErrorCheckEndFrameRecover(nullptr);  // close what the panel left open
            // The failure is reported and the loop goes on with the next panel. The cast gives
            // null for a panel that is not an engine object.
            runtime.ReportException(std::current_exception(), dynamic_cast<const EngineObject*>(panel));
        }
    }
    _drawing = false;
    std::erase(_panels, nullptr);
}

void DebugGuiModule::OnRender(Runtime&) {
    if (!_frameReady || !_renderer)
        return;
    CurrentContext scope(_context);
    if (ImDrawData* data = ImGui::GetDrawData())
        _renderer->Render(*data);
}

}  // namespace engine::debug
