#pragma once
// A window whose elements pop in one after another: StartFx completes any pop still running (restoring the
// final scales), then runs the staggered scale pop-in of gui/ScalePopIn.h over the elements active in the
// scene. EffectEnded is raised once per animated element as it settles: with the defaults and three active
// elements at 0.5 s, 0.7 s and 0.9 s; an inactive element is skipped and takes no stagger step.
#include <vector>

#include "core/CallbackList.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::UI {

class UIWindowPopupFx : public engine::Component {
    ENGINE_TYPE(UIWindowPopupFx, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float animationTime = 0.5f;
    float delayBetweenElements = 0.2f;
    float startScale = 0.3f;
    std::vector<engine::Handle<engine::SceneObject>> elements;

    Orvel::Common::CallbackList<> EffectEnded;

    void StartFx();
    // Completes every running pop of the elements (their completions run).
    void CancelFx();

    static void DescribeFields(engine::FieldTable<UIWindowPopupFx>& f);

private:
    float _time = 0;
};

}  // namespace Tarnwick::Common::Modules::UI
