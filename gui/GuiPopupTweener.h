#pragma once
// Pops a list of child elements in with a scale tween (back-out easing), staggered as gui/ScalePopIn.h
// tells: durations animationTime, + delayBetweenElements, + 2 x ..., counting only the elements active in the
// hierarchy. EffectEnded is raised once per element as its tween completes.
#include "core/CallbackList.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::Gui {

class GuiPopupTweener : public engine::Component {
    ENGINE_TYPE(GuiPopupTweener, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float animationTime = 0.5f;
    float delayBetweenElements = 0.2f;
    float startScale = 0.3f;
    std::vector<engine::Handle<engine::SceneObject>> elements;

    Orvel::Common::CallbackList<> EffectEnded;

    // Completes every running tween of the elements first (restoring their final scales), then pops them in.
    void StartOpenTween();
    // Completes every running tween of the elements.
    void CancelTween();

    static void DescribeFields(engine::FieldTable<GuiPopupTweener>& f);

private:
    float _time = 0;
};

}  // namespace Orvel::Gui
