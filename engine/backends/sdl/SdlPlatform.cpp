#include "engine/backends/sdl/SdlPlatform.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "engine/backends/sdl/GlRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/services/ProfileFolder.h"

namespace engine::sdl {
namespace {

int ToEngineButton(int button) {
    return button >= PlatformEvent::kTouchButtonBase ? button - PlatformEvent::kTouchButtonBase : button;
}

}  // namespace

SdlPlatform::SdlPlatform(SdlWindow& window, std::filesystem::path screenshotFolder)
    : window_(window), screenshotFolder_(std::move(screenshotFolder)) {
    events_.reserve(64);
}

ScreenSettings SdlPlatform::CurrentScreen() const {
    const ScreenGeometry g = window_.Geometry();
    return ScreenSettings::Make(g.drawableWidth, g.drawableHeight, window_.Dpi());
}

void SdlPlatform::PollEvents(Runtime& runtime) {
    events_.clear();
    window_.PollEvents(events_);
    for (const PlatformEvent& e : events_) {
        Deliver(runtime, e);
    }
}

void SdlPlatform::Deliver(Runtime& runtime, const PlatformEvent& e) {
    InputState& input = runtime.Input();
    const bool playerInput = e.kind != PlatformEventKind::Resized && e.kind != PlatformEventKind::Quit &&
                             e.kind != PlatformEventKind::FocusLost &&
                             e.kind != PlatformEventKind::FocusGained;
    if (inputIgnored_ && playerInput)
        return;
    switch (e.kind) {
        case PlatformEventKind::PointerDown:
        case PlatformEventKind::PointerUp:
        case PlatformEventKind::PointerMove: {
            PointerEvent p;
            p.phase = e.kind == PlatformEventKind::PointerDown ? PointerPhase::Down
                      : e.kind == PlatformEventKind::PointerUp ? PointerPhase::Up
                                                               : PointerPhase::Move;
            p.button = ToEngineButton(e.button);
            p.position = {e.x, e.y};
            input.FeedPointer(p);
            break;
        }
        case PlatformEventKind::Scroll: {
            PointerEvent p;
            p.phase = PointerPhase::Scroll;
            p.position = {e.x, e.y};
            p.scroll = {0, e.scroll};
            input.FeedPointer(p);
            break;
        }
        case PlatformEventKind::KeyDown:
        case PlatformEventKind::KeyUp: {
            const bool down = e.kind == PlatformEventKind::KeyDown;
            if (down && e.key == Key::F12) {
                try {
                    RequestScreenshot(F12ScreenshotPath(runtime));
                } catch (const ProfileFolderError& error) {
                    runtime.Diagnostics().Report("screenshot", error.what());
                }
            }
            if (e.key != Key::Unknown) {
                input.FeedKey(e.key, down);
            }
            break;
        }
        case PlatformEventKind::Resized:
            runtime.SetScreen(CurrentScreen());
            break;
        case PlatformEventKind::Quit:
            runtime.Quit();
            break;
        case PlatformEventKind::FocusLost:
        case PlatformEventKind::FocusGained:
            break;
    }
}

// F12 and the screenshot service save into one folder: the one given (the profile with --profile), else the
// user's pictures folder.
std::filesystem::path SdlPlatform::ScreenshotFolder() const {
    return PrepareFolder(screenshotFolder_.empty()
                             ? ResolvePicturesFolder(ProfileFolderSources::FromEnvironment(std::nullopt))
                             : screenshotFolder_,
                         "the screenshot folder");
}

std::string SdlPlatform::SaveScreenshot(const std::string& fileName) {
    if (renderer_ == nullptr) {
        throw std::runtime_error("cannot save screenshot \"" + fileName + "\": nothing renders this window");
    }
    const std::filesystem::path name(fileName);
    if (fileName.empty() || name.filename() != name || fileName == "." || fileName == "..") {
        throw std::invalid_argument("screenshot name \"" + fileName + "\" must be a plain file name");
    }
    std::string path = (ScreenshotFolder() / name).string();
    RequestScreenshot(path);
    return path;
}

std::string SdlPlatform::F12ScreenshotPath(Runtime& runtime) const {
    const std::filesystem::path folder = ScreenshotFolder();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return (folder /
            ("screenshot-" + std::string(stamp) + "-" + std::to_string(runtime.Time().FrameCount()) + ".png"))
        .string();
}

void SdlPlatform::Present(Runtime& runtime) {
    if (!pendingScreenshot_.empty()) {
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        if (renderer_ == nullptr) {
            runtime.Log().Warning("screenshot " + path + " dropped: nothing renders this window");
        } else {
            try {
                renderer_->SaveScreenshot(path);
                lastScreenshot_ = path;
                runtime.Log().Log("screenshot saved to " + path);
                if (screenshotListener_)
                    screenshotListener_(runtime, path);
            } catch (const std::exception& error) {
                runtime.Diagnostics().Report("screenshot", error.what());
            }
        }
    }
    window_.SwapBuffers();
}

}  // namespace engine::sdl
