/*
 * Turns the events of an SdlWindow into input, screen and time-scale changes of the runtime, and
 * ends a frame by saving a requested screenshot and swapping the buffers. PollEvents hands each
 * event to Deliver, which maps pointer positions through the cached view_ and sends keys and the
 * stick through one hold count per key. Losing focus clears those counts and stops game time.
 * Screenshots are asked for first and written later: F12 and SaveScreenshot both leave a path in
 * pendingScreenshot_, which Present takes.
 */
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

SdlPlatform::SdlPlatform(SdlWindow& window, std::filesystem::path screenshotFolder, bool portraitView)
    : window_(window), screenshotFolder_(std::move(screenshotFolder)), portraitView_(portraitView) {
    events_.reserve(64);
    view_ = CurrentView();
}

ViewFit SdlPlatform::CurrentView() const {
    const ScreenGeometry g = window_.Geometry();
    return portraitView_ ? ViewFit::Portrait(g.drawableWidth, g.drawableHeight)
                         : ViewFit::Whole(g.drawableWidth, g.drawableHeight);
}

// Counts the sources holding a key and feeds the runtime only the first press and the last
// release. Left held on keyboard and pad counts 1, 2, then 1, 0 as they let go, so Left goes down
// once and up once. A release at count 0 is ignored, which covers keys let go after a focus loss
// cleared the counts.
void SdlPlatform::Hold(Runtime& runtime, engine::Key key, bool down) {
    std::uint8_t& holds = holds_[static_cast<std::size_t>(key)];
    if (down) {
        if (holds++ == 0)
            runtime.Input().FeedKey(key, true);
    } else if (holds > 0 && --holds == 0) {
        runtime.Input().FeedKey(key, false);
    }
}

// Past half its travel the stick holds the key of its direction (x: Left / Right, y: Up only); it lets go
// once back under a third, so a stick resting near the threshold does not chatter.
void SdlPlatform::Stick(Runtime& runtime, int axis, float value) {
    int& side = axis == 0 ? stickXSide_ : stickYSide_;
    const int pushed = value >= 0.5f ? 1 : (value <= -0.5f ? -1 : 0);
    // The product is positive only while the stick is on the held side. After 0.6 the side is 1;
    // 0.4 keeps it, 0.3 drops it to 0, and a jump to -0.7 goes straight to -1, releasing Right
    // before Left is pressed.
    const int now = side != 0 && static_cast<float>(side) * value >= 0.33f ? side : pushed;
    if (now == side)
        return;
    const auto keyOf = [axis](int direction) {
        if (axis == 0)
            return direction < 0 ? engine::Key::Left : engine::Key::Right;
        // Pushing down has no key, but the side is still stored as -1; Unknown tells the code
        // below to skip Hold.
        return direction > 0 ? engine::Key::Up : engine::Key::Unknown;
    };
    if (side != 0 && keyOf(side) != engine::Key::Unknown)
        Hold(runtime, keyOf(side), false);
    if (now != 0 && keyOf(now) != engine::Key::Unknown)
        Hold(runtime, keyOf(now), true);
    side = now;
}

ScreenSettings SdlPlatform::CurrentScreen() const {
    const ViewFit v = CurrentView();
    return ScreenSettings::Make(v.width, v.height, window_.Dpi());
}

void SdlPlatform::SetRenderer(GlRenderer* renderer) {
    renderer_ = renderer;
    // Passes on the cached view_, so after a resize view_ has to be updated before this is called
    // again.
    if (renderer_ && portraitView_) {
        const ScreenGeometry g = window_.Geometry();
        renderer_->SetWindowView(view_.x, view_.y, g.drawableWidth, g.drawableHeight);
    }
}

void SdlPlatform::PollEvents(Runtime& runtime) {
    events_.clear();
    // The returned flag is not needed here: closing the window also arrives as a Quit event, which
    // Deliver handles.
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
            p.position = view_.ToView({e.x, e.y});
            // One bit per button, so button 1 gives 2. Buttons outside 0 to 31 get no bit, since
            // shifting by 32 or more is undefined.
            const std::uint32_t bit = p.button >= 0 && p.button < 32 ? 1u << p.button : 0u;
            if (p.phase == PointerPhase::Down && !view_.Contains({e.x, e.y})) {
                pressedOnBar_ |= bit;
                break;
            }
            // The bit stays set until the release, so the whole drag of a press that began on a
            // bar is swallowed, even once it enters the view. A press that began in the view has
            // no bit and is fed wherever it goes.
            if ((pressedOnBar_ & bit) != 0) {
                if (p.phase == PointerPhase::Up)
                    pressedOnBar_ &= ~bit;
                break;
            }
            input.FeedPointer(p);
            break;
        }
        case PlatformEventKind::Scroll: {
            PointerEvent p;
            p.phase = PointerPhase::Scroll;
            p.position = view_.ToView({e.x, e.y});
            p.scroll = {0, e.scroll};
            input.FeedPointer(p);
            break;
        }
        case PlatformEventKind::KeyDown:
        case PlatformEventKind::KeyUp: {
            const bool down = e.kind == PlatformEventKind::KeyDown;
            if (down && e.key == Key::F12) {
                try {
                    // This only stores the path; the picture is taken in Present. When the folder
                    // cannot be prepared the error is reported and the key is still fed below.
                    RequestScreenshot(F12ScreenshotPath(runtime));
                } catch (const ProfileFolderError& error) {
                    runtime.Diagnostics().Report("screenshot", error.what());
                }
            }
            if (e.key != Key::Unknown) {
                Hold(runtime, e.key, down);
            }
            break;
        }
        case PlatformEventKind::PadAxis:
            Stick(runtime, e.button, e.x);
            break;
        case PlatformEventKind::Resized:
            view_ = CurrentView();
            // Runs after view_ is refreshed, because it hands that rectangle to the renderer.
            SetRenderer(renderer_);
            runtime.SetScreen(CurrentScreen());
            break;
        case PlatformEventKind::Quit:
            runtime.Quit();
            break;
        case PlatformEventKind::FocusLost:
            // Feeds the release directly instead of through Hold, because a key held by two
            // sources would need two calls to reach 0.
            for (std::size_t k = 0; k < holds_.size(); ++k) {
                if (holds_[k] > 0)
                    input.FeedKey(static_cast<engine::Key>(k), false);
                holds_[k] = 0;
            }
            stickXSide_ = stickYSide_ = 0;
            // A second loss while paused must not save the scale again: it would store 0, and
            // regaining focus would leave the game stopped.
            if (!paused_) {
                paused_ = true;
                pausedScale_ = runtime.Time().TimeScale();
                runtime.Time().SetTimeScale(0);
            }
            break;
        case PlatformEventKind::FocusGained:
            if (paused_) {
                paused_ = false;
                runtime.Time().SetTimeScale(pausedScale_);
            }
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
    // A name with a folder part differs from its own filename(), so "a/b.png" and "shots/" are
    // refused. "." and ".." equal theirs and need their own test.
    if (fileName.empty() || name.filename() != name || fileName == "." || fileName == "..") {
        throw std::invalid_argument("screenshot name \"" + fileName + "\" must be a plain file name");
    }
    std::string path = (ScreenshotFolder() / name).string();
    // The file does not exist yet when the path is returned; Present writes it, and a later
    // request before then replaces this one.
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
    // The stamp only resolves seconds, so the frame count keeps two shots within one second apart.
    return (folder /
            ("screenshot-" + std::string(stamp) + "-" + std::to_string(runtime.Time().FrameCount()) + ".png"))
        .string();
}

void SdlPlatform::Present(Runtime& runtime) {
    if (!pendingScreenshot_.empty()) {
        // The request is taken out before saving, so a failed save is not retried every frame and
        // a request made by the listener stays for the next Present.
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        if (renderer_ == nullptr) {
            runtime.Log().Warning("screenshot " + path + " dropped: nothing renders this window");
        } else {
            try {
                // Has to come before SwapBuffers, after which the back buffer's contents are
                // undefined. The listener runs inside the same try, so an exception from it is
                // reported too, with lastScreenshot_ already set.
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
