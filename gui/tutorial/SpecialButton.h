#pragma once
// The game's push button: the engine's UI button with a press-and-release scale bounce, an optional long
// press, a before-click notice and locking by several owners at once.
//
// - Lock(true, owner) / Lock(false, owner): the button component is enabled exactly while no owner holds a
//   lock; an owner locking twice needs one unlock.
// - Long press (HandlesLongPress): holding for LongPressTimeout seconds of game time raises onLongPress once;
//   the release that follows produces no click. Leaving the button or releasing earlier cancels it.
// - Bounce (EnableAnimation, switched off at the lowest quality level): press scales ScaleTarget to the
//   min scale in 0.05 s; release to the max scale and back to normal in 0.05 s each, keeping AnimationPivot
//   of the target in place. The absolute scales are fixed from the target's scale at the first press.
// - Click: raises the before-click listeners, then the ordinary click.
//
// Decisions (sound behaviour where the plain reading would misfire):
// - A press on a button that is not interactable neither schedules a long press nor animates, and its
//   click raises no before-click notice: nothing happens on it.
// - A release bounces back only when its press bounced (otherwise the absolute scales may not be fixed yet
//   and the target would shrink to nothing).
// - Lock owners are identities (any pointer); the button never dereferences them.
#include <string>
#include <vector>

#include "core/CallbackList.h"
#include "engine/content/EventBinding.h"
#include "engine/content/ObjectReference.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gui/pool/IPoolable.h"
#include "reactive/Command.h"

namespace Orvel::UI::Tutorial {

class SpecialButton : public engine::ui::Button, public Orvel::Gui::GuiPool::IPoolable {
    ENGINE_TYPE(SpecialButton, engine::ui::Button, Orvel::Gui::GuiPool::IPoolable)

public:
    static constexpr float kBounceTime = 0.05f;

    // --- authored ---------------------------------------------------------------------------------------
    std::string TutorialName;
    bool LockOnBatch = true;
    bool DesaturateTextOnLock = false;
    bool HandlesLongPress = false;
    float LongPressTimeout = 1;
    std::string ClickSound;
    engine::Handle<engine::ui::RectTransform> ScaleTarget;
    bool EnableAnimation = true;
    engine::Vec2 AnimationPivot{0.5f, 0.5f};
    engine::Vec3 _settingMinAnimationScale{0.95f, 0.95f, 0.95f};
    engine::Vec3 _settingNormalAnimationScale{1, 1, 1};
    engine::Vec3 _settingMaxAnimationScale{1.05f, 1.05f, 1.05f};

    // --- engine handlers --------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnDisabled() override;
    void OnDestroyed() override { _beforeClick.Clear(); }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

    // --- button -----------------------------------------------------------------------------------------
    void SetButtonName(std::string tutName) { TutorialName = std::move(tutName); }
    void Lock(bool locked, const void* lockOwner);
    bool IsLocked() const { return !_locks.empty(); }
    using BeforeClickId = Orvel::Common::CallbackList<>::Id;
    BeforeClickId AddBeforeClickListner(std::function<void()> action) {
        return _beforeClick.Add(std::move(action));
    }
    void RemoveBeforeClickListner(BeforeClickId id) { _beforeClick.Remove(id); }
    // Raised on a long press (after the authored "onLongPress" wiring).
    rx::Command<>& OnLongPress() { return _onLongPress; }
    engine::EventBinding& OnLongPressBinding() { return onLongPress; }
    bool IsPointerPressed() const { return _pointerPressed; }

    void OnSpawn() override {}
    void OnUnspawn() override {}

    static void DescribeFields(engine::FieldTable<SpecialButton>& f);

private:
    engine::ui::RectTransform* Target() const { return ScaleTarget.Get(); }
    // The anchored position that keeps AnimationPivot in place at scale `s`, seen from the current scale.
    engine::Vec2 AnchoredFor(engine::Vec3 s) const;
    void ScaleAnimation(engine::Vec3 from, engine::Vec3 to, float time, std::function<void()> then);
    engine::Routine ScaleRoutine(engine::Vec3 from, engine::Vec3 to, float time, std::function<void()> then);
    engine::Routine LongPressRoutine();
    void CancelLongPress() { StopRoutine(_longPress); }

    engine::EventBinding onLongPress;
    rx::Command<> _onLongPress;
    std::vector<const void*> _locks;
    bool _held = false;
    Orvel::Common::CallbackList<> _beforeClick;
    engine::Vec3 _minAnimationScale, _normalAnimationScale, _maxAnimationScale;
    bool _scalesFixed = false;
    bool _pointerPressed = false;
    engine::RoutineHandle _scaleAnimation;
    engine::RoutineHandle _longPress;
};

}  // namespace Orvel::UI::Tutorial
