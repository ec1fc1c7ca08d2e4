/*
 * Finishes any running pop before starting the next, so the new one does not begin from
 * half-scaled elements.
 */
#include "modules/uifx/UIWindowPopupFx.h"

#include "gui/ScalePopIn.h"

namespace Tarnwick::Common::Modules::UI {

void UIWindowPopupFx::CancelFx() {
    Orvel::Gui::CompleteElementTweens(elements);
}

void UIWindowPopupFx::StartFx() {
    CancelFx();
    // The completion can outlive this component, so it holds a handle and raises EffectEnded only
    // while the handle still resolves.
    engine::Handle<UIWindowPopupFx> self(this);
    _time = Orvel::Gui::StartScalePopIn(elements, animationTime, delayBetweenElements, startScale, [self] {
        if (self)
            self->EffectEnded.Invoke();
    });
}

void UIWindowPopupFx::DescribeFields(engine::FieldTable<UIWindowPopupFx>& f) {
    f.Field("animationTime", &UIWindowPopupFx::animationTime)
        .Field("delayBetweenElements", &UIWindowPopupFx::delayBetweenElements)
        .Field("startScale", &UIWindowPopupFx::startScale)
        .Field("elements", &UIWindowPopupFx::elements);
}

}  // namespace Tarnwick::Common::Modules::UI
