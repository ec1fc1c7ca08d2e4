/*
 * Runs one toast on a single timer routine held in _timer. Init fills the label and starts the
 * wait; AfterUnscaled then either destroys the object or fires the trigger whose animation comes
 * back through OnAnimationEvent to Kill.
 */
#include "gui/controllers/elements/MessageElement.h"

#include "engine/content/ComponentTypes.h"
#include "gui/QualityGate.h"

namespace Orvel::Gui::Controllers::Elements {

void MessageElement::Init(const std::string& text, float time, std::optional<engine::Color> color) {
    if (auto* label = _messageText.Get()) {
        label->SetText(text);
        if (color)
            label->SetColor(*color);
    }
    // A repeated Init replaces the pending timer, so the earlier wait cannot end the toast before
    // the new time is up.
    StopRoutine(_timer);
    if (AtLowestQuality(GetRuntime())) {
        _timer = StartRoutine(AfterUnscaled(time, true));
        return;
    }
    Fire("show");
    _timer = StartRoutine(AfterUnscaled(time, false));
}

void MessageElement::Hide() {
    if (_isHiding)
        return;
    _isHiding = true;
    // The level is read again here, so a toast that began animated still goes at once if the
    // quality has since dropped to the lowest.
    if (AtLowestQuality(GetRuntime())) {
        Kill();
        return;
    }
    Fire("quick_hide");
}

bool MessageElement::OnAnimationEvent(const engine::anim::AnimationEvent& event) {
    if (event.function != "Kill")
        return false;
    Kill();
    return true;
}

void MessageElement::Kill() {
    // The timer, Hide, an animation event and the registered action can all arrive here, so a
    // second arrival is ignored.
    if (!GetObject().IsDestroyPending())
        GetRuntime().Destroy(GetObject());
}

void MessageElement::Fire(const char* trigger) {
    if (auto* animator = _animator.Get())
        animator->SetTrigger(trigger);
}

// The toast's timer counts real time once per frame, so it keeps its pace while the game is paused.
engine::Routine MessageElement::AfterUnscaled(float seconds, bool destroy) {
    co_await engine::WaitRealSeconds{seconds};
    _timer = {};
    if (destroy)
        Kill();
    else
        Fire("hide");
}

void MessageElement::DescribeFields(engine::FieldTable<MessageElement>& f) {
    f.Field("_messageText", &MessageElement::_messageText).Field("_animator", &MessageElement::_animator);
}

void MessageElement::RegisterActions(engine::ComponentTypeBuilder<MessageElement>& type) {
    type.Action("Kill", &MessageElement::Kill);
}

}  // namespace Orvel::Gui::Controllers::Elements
