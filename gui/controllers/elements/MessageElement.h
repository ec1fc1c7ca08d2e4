#pragma once
// One toast of the screen-message column. Above the lowest quality level it is driven by its animator:
// Init fires the trigger "show" and, after the toast's time of unscaled time, "hide"; Hide() fires
// "quick_hide". The "hide" and "quick_hide" animations end with the animation event "Kill", which destroys
// the toast. At the lowest level nothing animates: the toast is destroyed after its time, or at once by
// Hide().
//
// Hide() acts once; a toast that is already hiding ignores later calls (the column asks every time it
// overflows). Kill is also a registered action, so content may bind it elsewhere.
#include <optional>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Orvel::Gui::Controllers::Elements {

class MessageElement : public engine::Component, public engine::anim::IAnimationEventReceiver {
    ENGINE_TYPE(MessageElement, engine::Component, engine::anim::IAnimationEventReceiver)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Text> _messageText;
    engine::Handle<engine::anim::Animator> _animator;

    // Shows `text` (in `color` when given) for `time` seconds of unscaled time.
    void Init(const std::string& text, float time, std::optional<engine::Color> color = std::nullopt);
    void Hide();
    bool IsHiding() const { return _isHiding; }

    bool OnAnimationEvent(const engine::anim::AnimationEvent& event) override;

    static void DescribeFields(engine::FieldTable<MessageElement>& f);
    static void RegisterActions(engine::ComponentTypeBuilder<MessageElement>& type);

private:
    void Kill();
    void Fire(const char* trigger);
    engine::Routine AfterUnscaled(float seconds, bool destroy);

    bool _isHiding = false;
    engine::RoutineHandle _timer;
};

}  // namespace Orvel::Gui::Controllers::Elements
