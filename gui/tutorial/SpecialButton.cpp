/*
 * Turns the engine's pointer events into a press bounce, a long press and a click that the long
 * press can suppress. A press fixes the absolute scales and sets _pointerPressed, which the
 * release and disable handlers require before they touch the target. Bounce steps go through
 * ScaleAnimation, which stops the running step before starting the next, and a callback chains one
 * step to another. The long press routine sets _held, which the click handler reads and the next
 * accepted press resets.
 */
#include "gui/tutorial/SpecialButton.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "gui/QualityGate.h"

namespace Orvel::UI::Tutorial {

namespace {
engine::Vec3 Mul(engine::Vec3 a, engine::Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void SpecialButton::Awake() {
    if (!ScaleTarget)
        ScaleTarget = engine::Handle<engine::ui::RectTransform>(engine::ui::RectOf(GetObject()));
}

// The lowest quality level overrides the authored EnableAnimation, so later presses neither scale
// the target nor set _pointerPressed.
void SpecialButton::Start() {
    if (Orvel::Gui::AtLowestQuality(GetRuntime()))
        EnableAnimation = false;
}

void SpecialButton::OnDisabled() {
    Button::OnDisabled();
    if (!_pointerPressed)
        return;
    // A set _pointerPressed implies the absolute scales were fixed by that press, so the normal
    // scale is valid here.
    _pointerPressed = false;
    if (auto* target = Target()) {
        // Must be computed before the scale is written, because AnchoredFor measures the shift
        // from the target's current scale.
        const engine::Vec2 position = AnchoredFor(_normalAnimationScale);
        target->SetLocalScale(_normalAnimationScale);
        target->SetAnchoredPosition(position);
    }
}

// Owners are kept as a set without duplicates: with A and B holding locks, unlocking A leaves the
// button disabled until B unlocks too. Unlocking an owner that holds no lock changes nothing in
// the list.
void SpecialButton::Lock(bool locked, const void* lockOwner) {
    const auto it = std::find(_locks.begin(), _locks.end(), lockOwner);
    if (locked && it == _locks.end())
        _locks.push_back(lockOwner);
    if (!locked && it != _locks.end())
        _locks.erase(it);
    SetEnabled(_locks.empty());
}

void SpecialButton::OnPointerDown(engine::ui::PointerEventData& e) {
    const bool interactable = IsInteractable();
    if (HandlesLongPress && interactable && e.button == engine::ui::PointerButton::Primary) {
        _held = false;
        StopRoutine(_longPress);
        _longPress = StartRoutine(LongPressRoutine());
    }
    Button::OnPointerDown(e);
    auto* target = Target();
    if (!EnableAnimation || !interactable || !target)
        return;
    _pointerPressed = true;
    // Fixed once, so that a press arriving in mid-bounce does not take a half-scaled target as
    // normal. With a target scale of 2 and factors 0.95, 1 and 1.05, the results are 1.9, 2 and
    // 2.1.
    if (!_scalesFixed) {
        _scalesFixed = true;
        _normalAnimationScale = Mul(_settingNormalAnimationScale, target->LocalScale());
        _minAnimationScale = Mul(_settingMinAnimationScale, _normalAnimationScale);
        _maxAnimationScale = Mul(_settingMaxAnimationScale, _normalAnimationScale);
    }
    ScaleAnimation(_normalAnimationScale, _minAnimationScale, kBounceTime, {});
}

void SpecialButton::OnPointerUp(engine::ui::PointerEventData& e) {
    if (HandlesLongPress)
        CancelLongPress();
    Button::OnPointerUp(e);
    if (!EnableAnimation || !IsInteractable() || !_pointerPressed)
        return;
    // _pointerPressed stays set until the second step ends, so disabling the button in mid-bounce
    // still restores the normal scale.
    ScaleAnimation(_minAnimationScale, _maxAnimationScale, kBounceTime,
                   engine::WeakCallback(this, [](SpecialButton& self) {
                       self.ScaleAnimation(self._maxAnimationScale, self._normalAnimationScale, kBounceTime,
                                           engine::WeakCallback(&self, [](SpecialButton& button) {
                                               button._pointerPressed = false;
                                           }));
                   }));
}

void SpecialButton::OnPointerExit(engine::ui::PointerEventData& e) {
    CancelLongPress();
    Button::OnPointerExit(e);
}

void SpecialButton::OnPointerClick(engine::ui::PointerEventData& e) {
    if (HandlesLongPress && _held)
        return;  // the long press took this press
    if (e.button != engine::ui::PointerButton::Primary || !IsInteractable())
        return;
    _beforeClick.Invoke();
    Button::OnPointerClick(e);
}

engine::Routine SpecialButton::LongPressRoutine() {
    co_await engine::WaitSeconds{LongPressTimeout};
    // The handle is cleared before listeners run, since the wait is over and nothing is left to
    // cancel. _held is set first as well, so listeners already run with the click suppressed.
    _longPress = {};
    _held = true;
    onLongPress.Invoke();
    _onLongPress.Execute();
}

// Callers check the target for null first. The shift is the scale change times the size times the
// distance between the two pivots: going from scale 1 to 0.95 at width 200, with pivot 0 and
// AnimationPivot 0.5, moves x by 0.05 * 200 * 0.5 = 5. Equal pivots give no shift.
engine::Vec2 SpecialButton::AnchoredFor(engine::Vec3 s) const {
    const auto* target = Target();
    const engine::Vec3 c = target->LocalScale();
    const engine::Vec2 size = target->Size();
    const engine::Vec2 pivot = target->Pivot();
    const engine::Vec2 position = target->AnchoredPosition();
    return {position.x + (c.x - s.x) * size.x * (AnimationPivot.x - pivot.x),
            position.y + (c.y - s.y) * size.y * (AnimationPivot.y - pivot.y)};
}

void SpecialButton::ScaleAnimation(engine::Vec3 from, engine::Vec3 to, float time,
                                   std::function<void()> then) {
    StopRoutine(_scaleAnimation);
    _scaleAnimation = StartRoutine(ScaleRoutine(from, to, time, std::move(then)));
}

engine::Routine SpecialButton::ScaleRoutine(engine::Vec3 from, engine::Vec3 to, float time,
                                            std::function<void()> then) {
    auto* target = Target();
    if (target) {
        // Both end positions are taken before the loop changes the scale and position they are
        // derived from.
        const engine::Vec2 fromPosition = AnchoredFor(from);
        const engine::Vec2 toPosition = AnchoredFor(to);
        const engine::Vec2 d = toPosition - fromPosition;
        // Compares the squared distance, so shifts under about 0.03 units leave the position
        // untouched.
        const bool moves = d.x * d.x + d.y * d.y >= 0.001f;
        float elapsed = 0;
        float progress = 0;
        engine::Handle<engine::ui::RectTransform> handle(target);
        // Runs until progress passes 1, so the clamped last pass writes exactly the end scale:
        // with 0.05 s and frames of 0.02 s, t goes 0, 0.4, 0.8, 1. A time of zero jumps to the end
        // in one pass. The handle is tested again after each wait because the target may be gone
        // by then.
        while (progress <= 1 && handle) {
            progress = time > 0 ? elapsed / time : 2.f;
            const float t = std::clamp(progress, 0.f, 1.f);
            handle->SetLocalScale(Lerp(from, to, t));
            if (moves)
                handle->SetAnchoredPosition(fromPosition + d * t);
            elapsed += static_cast<float>(GetRuntime().Time().DeltaTime());
            co_await engine::NextFrame{};
        }
    }
    // Cleared before the callback, which may start the next step and store its handle here. The
    // callback also runs when the target is missing, so a chain still finishes.
    _scaleAnimation = {};
    if (then)
        then();
}

void SpecialButton::DescribeFields(engine::FieldTable<SpecialButton>& f) {
    f.Base<engine::ui::Button>()
        .Field("TutorialName", &SpecialButton::TutorialName)
        .Field("LockOnBatch", &SpecialButton::LockOnBatch)
        .Field("DesaturateTextOnLock", &SpecialButton::DesaturateTextOnLock)
        .Field("HandlesLongPress", &SpecialButton::HandlesLongPress)
        .Field("LongPressTimeout", &SpecialButton::LongPressTimeout)
        .Field("ClickSound", &SpecialButton::ClickSound)
        .Field("ScaleTarget", &SpecialButton::ScaleTarget)
        .Field("onLongPress", &SpecialButton::onLongPress)
        .Field("EnableAnimation", &SpecialButton::EnableAnimation)
        .Field("AnimationPivot", &SpecialButton::AnimationPivot)
        .Field("_settingMinAnimationScale", &SpecialButton::_settingMinAnimationScale)
        .Field("_settingNormalAnimationScale", &SpecialButton::_settingNormalAnimationScale)
        .Field("_settingMaxAnimationScale", &SpecialButton::_settingMaxAnimationScale);
}

}  // namespace Orvel::UI::Tutorial
