#include "app/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "app/HeadlessClickResolver.h"
#include "core/Modules.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gui/CGUI.h"
#include "gui/GuiControllerBase.h"
#include "gui/IGuiManager.h"

namespace app {

namespace {

bool ContainsWord(std::string_view name, std::string_view word) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(name.begin(), name.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

// The finger's travel per frame is bounded like a quick swipe, and the finger re-grips before it leaves the
// screen's middle band, so a drag never slides off the edge.
constexpr float kMaxFingerStep = 60;  // pixels per frame
constexpr float kFollowGain = 0.5f;   // share of the remaining distance covered per frame
constexpr float kEdgeMargin = 0.15f;  // share of the screen width kept free at each side
constexpr float kDeadZone = 2;        // pixels
constexpr float kStuckError = 20;     // pixels off target while the platform does not move...
constexpr int kStuckFrames = 8;       // ...for this many frames: re-grip

}  // namespace

Autoplay::Autoplay(std::unique_ptr<AutoplayArena> arena) : _arena(std::move(arena)) {}

void Autoplay::Press(engine::Runtime& runtime, engine::PointerPhase phase, engine::Vec2 at) {
    runtime.Input().QueueSyntheticPointer({phase, 0, at, {}});
}

const std::vector<AutoplayScreenRule>& Autoplay::ScreenRules() {
    static const std::vector<AutoplayScreenRule> rules = {
        {"RateUsScreen", {"back", "later", "close", "dismiss"}},
        {"WinScreen", {"continue", "next"}},
        {"FailScreen", {"continue", "retry", "restart"}},
        {"LobbyScreen", {"play", "start"}},
    };
    return rules;
}

engine::ui::Button* Autoplay::ChooseButton(Orvel::Gui::GuiControllerBase& controller,
                                           const AutoplayScreenRule& rule) {
    const auto buttons = controller.GetObject().GetComponentsInChildren<engine::ui::Button>();
    for (const std::string& word : rule.buttonWords) {
        for (auto* b : buttons) {
            if (ContainsWord(b->GetObject().Name(), word))
                return b;
        }
    }
    engine::ui::Button* only = nullptr;
    for (auto* b : buttons) {
        if (!b->IsInteractable())
            continue;
        if (only)
            return nullptr;
        only = b;
    }
    return only;
}

void Autoplay::OnFrameStart(engine::Runtime& runtime) {
    const auto started = std::chrono::steady_clock::now();
    if (runtime.Time().GameTime() >= _pauseUntil) {
        // The GUI stack is read once a frame, for the dialog check and the screen rules alike.
        const std::vector<Orvel::Gui::GuiControllerBase*> live = LiveControllers(runtime);
        if (UnansweredDialogOpen(live)) {
            Release(runtime);
            _repressAt = -1;
        } else if (!DriveScreens(runtime, live)) {
            DrivePlatform(runtime);
        }
    }
    _busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool Autoplay::UnansweredDialogOpen(const std::vector<Orvel::Gui::GuiControllerBase*>& live) {
    for (const Orvel::Gui::GuiControllerBase* c : live) {
        if (!c || c->IsHidden() || !Orvel::Gui::IsDialogMode(c->GetDisplayMode()))
            continue;
        const std::string& name = c->GetType().Name();
        const auto& rules = ScreenRules();
        if (std::none_of(rules.begin(), rules.end(),
                         [&](const AutoplayScreenRule& r) { return r.guiType == name; }))
            return true;
    }
    return false;
}

bool Autoplay::DriveScreens(engine::Runtime& runtime,
                            const std::vector<Orvel::Gui::GuiControllerBase*>& live) {
    // Rules are in priority order: a dialog over a screen is answered first.
    for (const AutoplayScreenRule& rule : ScreenRules()) {
        Orvel::Gui::GuiControllerBase* controller = PickLiveController(live, rule.guiType);
        if (!controller || controller->IsHidden())
            continue;
        engine::ui::Button* button = ChooseButton(*controller, rule);
        if (!button || !button->IsInteractable())
            return true;  // the screen is up but not ready: wait, as a person would
        const auto* rect = engine::ui::RectOf(button->GetObject());
        if (!rect)
            return true;
        Release(runtime);
        const engine::Vec2 at = rect->WorldRect().Center();
        Press(runtime, engine::PointerPhase::Down, at);
        Press(runtime, engine::PointerPhase::Up, at);
        ++_taps;
        _pauseUntil = runtime.Time().GameTime() + kTapPause;
        return true;
    }
    return false;
}

void Autoplay::DrivePlatform(engine::Runtime& runtime) {
    if (!_arena || !_arena->Playing(runtime)) {
        Release(runtime);
        _repressAt = -1;
        return;
    }
    const double now = runtime.Time().GameTime();
    if (_repressAt >= 0) {
        if (now < _repressAt)
            return;
        _repressAt = -1;
        Press(runtime, engine::PointerPhase::Down, _finger);  // the flippers swing; the drag re-anchors
        _holding = true;
        ++_flips;
        return;
    }
    if (_holding && now >= _nextFlip && _arena->WantsFlip(runtime)) {
        Release(runtime);
        _repressAt = now + kFlipLift;
        _nextFlip = now + kFlipPause;
        return;
    }
    const auto platformX = _arena->PlatformScreenX(runtime);
    const auto targetX = _arena->TargetScreenX(runtime);
    if (!platformX || !targetX)
        return;
    const float width = static_cast<float>(runtime.Screen().width);
    const float height = static_cast<float>(runtime.Screen().height);
    const float left = width * kEdgeMargin;
    const float right = width * (1 - kEdgeMargin);
    if (!_holding) {
        _finger = {width / 2, height / 4};
        Press(runtime, engine::PointerPhase::Down, _finger);
        _holding = true;
        return;
    }
    const float error = *targetX - *platformX;
    if (std::fabs(error) < kDeadZone)
        return;
    // A drag the platform does not follow (the press landed on something else, or the drag began before
    // the platform listened): lift and grip again, as a person would.
    if (std::fabs(*platformX - _lastPlatformX) > 0.5f)
        _stuckFrames = 0;
    else if (std::fabs(error) > kStuckError && ++_stuckFrames > kStuckFrames) {
        _stuckFrames = 0;
        Release(runtime);
        return;
    }
    _lastPlatformX = *platformX;
    const float step =
        std::clamp(error * kFollowGain / _arena->DragGain(runtime), -kMaxFingerStep, kMaxFingerStep);
    const float next = _finger.x + step;
    if (next < left || next > right) {
        Release(runtime);  // re-grip at the centre next frame
        return;
    }
    _finger.x = next;
    Press(runtime, engine::PointerPhase::Move, _finger);
}

void Autoplay::Release(engine::Runtime& runtime) {
    if (!_holding)
        return;
    Press(runtime, engine::PointerPhase::Up, _finger);
    _holding = false;
}

}  // namespace app
