#pragma once
// The engine platform of the window build, over an SdlWindow:
//   view      with a portrait view (the game's window), the screen is the largest 9 : 16 rectangle that
//             fits the drawable, centred, with black bars around it (engine::ViewFit); otherwise the whole
//             drawable. The renderer draws into the view; screen size, DPI and safe area are the view's.
//   pointer   mouse buttons and touches become engine pointer events in view pixels, origin bottom-left,
//             y up; button 0 left, 1 right, 2 middle; touch finger n is button n (0 = the first finger). A
//             press on a bar is dropped (with its release); moves and releases of a press that began in the
//             view are delivered even when the pointer has left it.
//   gamepad   SDL game controllers arrive as the keys they stand for: A = Return, B and Back = Escape (the
//             back key), d-pad left / right / up = Left / Right / Up, either shoulder = Up (the hold); the
//             left stick past half its travel holds Left or Right (and Up when pushed up). A key held by
//             the keyboard and the pad at once is released when both let go.
//   focus     losing focus releases every held key and pauses the game (time scale 0, the scale it had is
//             put back when the focus returns; unscaled-time UI animations go on); regaining it resumes.
//   wheel     a Scroll pointer event, steps in `scroll.y` (positive away from the user).
//   keys      key state (Escape is the back key); F11 toggles fullscreen (the window does it), F12 saves a
//             PNG screenshot at the end of that frame in the screenshot folder (given, else the user's
//             pictures folder, engine/services/ProfileFolder.h), created when first needed.
//   resize    the runtime's screen settings: drawable pixels, the display's DPI, the whole window as the
//             safe area (desktops have no cut-outs).
//   close     Runtime::Quit(): the frame finishes and the runtime shuts down in order, so stores close
//             cleanly and nothing written is lost.
// Device: a desktop, never an editor; code that asks for Android or iOS gets false.
// Present() swaps the window's buffers (after saving a requested screenshot from the finished frame).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ViewFit.h"

namespace engine::sdl {

class GlRenderer;

enum class DeviceKind { Desktop, Android, IPhone };

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(SdlWindow& window, std::filesystem::path screenshotFolder = {},
                         bool portraitView = false);

    std::string_view Name() const override { return "sdl"; }
    void PollEvents(Runtime& runtime) override;
    bool RendersFrames() const override { return true; }
    void Present(Runtime& runtime) override;

    static constexpr DeviceKind Device() { return DeviceKind::Desktop; }
    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsAndroid() { return false; }
    static constexpr bool IsIos() { return false; }

    // The screen as the window is now (the view's size with a portrait view).
    ScreenSettings CurrentScreen() const;
    // Where the screen lies in the drawable.
    ViewFit CurrentView() const;

    // Screenshots are read from this renderer (set by the window loop); without one, requests are dropped
    // with a warning.
    void SetRenderer(GlRenderer* renderer);
    // Saves the frame being drawn, just before it is presented.
    void RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
    // Hears the path of every screenshot saved (the game tells the player where it went).
    void SetScreenshotListener(std::function<void(Runtime&, const std::string&)> listener) {
        screenshotListener_ = std::move(listener);
    }
    // Pointer, wheel and key events are dropped (someone else drives the input); window events still count.
    void SetPlayerInputIgnored(bool ignored) { inputIgnored_ = ignored; }
    bool CanSaveScreenshots() const override { return renderer_ != nullptr; }
    // In the screenshot folder (the pictures folder unless one was given); `fileName` must be a plain name.
    std::string SaveScreenshot(const std::string& fileName) override;
    // Where the last screenshot went (empty if none yet).
    const std::string& LastScreenshot() const { return lastScreenshot_; }

    // Maps one window event into the runtime (PollEvents does this for every event of the frame).
    void Deliver(Runtime& runtime, const PlatformEvent& event);

private:
    std::string F12ScreenshotPath(Runtime& runtime) const;
    std::filesystem::path ScreenshotFolder() const;

    SdlWindow& window_;
    std::filesystem::path screenshotFolder_;
    GlRenderer* renderer_ = nullptr;
    bool portraitView_ = false;
    ViewFit view_;
    std::uint32_t pressedOnBar_ = 0;  // buttons whose press fell on a bar
    std::array<std::uint8_t, static_cast<std::size_t>(engine::Key::Count)> holds_{};  // keyboard + pad
    int stickXSide_ = 0, stickYSide_ = 0;  // -1, 0, 1: the key the stick holds
    bool paused_ = false;
    double pausedScale_ = 1;

    void Hold(Runtime& runtime, engine::Key key, bool down);
    void Stick(Runtime& runtime, int axis, float value);
    std::vector<PlatformEvent> events_;
    std::string pendingScreenshot_;
    std::string lastScreenshot_;
    std::function<void(Runtime&, const std::string&)> screenshotListener_;
    bool inputIgnored_ = false;
};

}  // namespace engine::sdl
