/*
 * Runs the shared scale pop-in with this component's own settings and passes each finished element
 * on as EffectEnded.
 */
#include "gui/GuiPopupTweener.h"

#include "gui/ScalePopIn.h"

namespace Orvel::Gui {

void GuiPopupTweener::CancelTween() {
    CompleteElementTweens(elements);
}

void GuiPopupTweener::StartOpenTween() {
    // Must come first: StartScalePopIn takes the current scale as the final one, so a half-grown
    // element would stay too small.
    CancelTween();
    engine::Handle<GuiPopupTweener> self(this);
    _time = StartScalePopIn(elements, animationTime, delayBetweenElements, startScale, [self] {
        if (self)
            self->EffectEnded.Invoke();
    });
}

void GuiPopupTweener::DescribeFields(engine::FieldTable<GuiPopupTweener>& f) {
    f.Field("animationTime", &GuiPopupTweener::animationTime)
        .Field("delayBetweenElements", &GuiPopupTweener::delayBetweenElements)
        .Field("startScale", &GuiPopupTweener::startScale)
        .Field("elements", &GuiPopupTweener::elements);
}

}  // namespace Orvel::Gui
