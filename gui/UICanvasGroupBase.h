#pragma once
// A BaseSceneObject with a canvas group: visibility aids and an alpha cross-fade run as a per-frame routine.
// The group is the authored m_CanvasGroup, else the object's own (added if missing, since the class requires
// one), looked up on first use.
#include <functional>

#include "engine/content/ObjectReference.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/BaseSceneObject.h"

namespace Orvel::UI {

class UICanvasGroupBase : public BaseSceneObject {
    ENGINE_TYPE(UICanvasGroupBase, BaseSceneObject)

public:
    enum class TransitionType : std::int32_t { MoveTowards = 0, Lerp = 1 };

    // --- authored ---------------------------------------------------------------------------------------
    float m_HideAlpha = 0;
    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;

    engine::ui::CanvasGroup& CanvasGroup();
    // Active itself and more opaque than the hidden alpha.
    bool Visible();
    // Visible and not yet fully opaque.
    bool InTransition();
    // Alpha 1 when shown; when hidden 0 (hideCompletely) or m_HideAlpha. With affectRaycasts the group
    // blocks touches exactly when shown.
    virtual void SetVisible(bool value, bool affectRaycasts, bool hideCompletely);

    // Stops every routine of this component, waits `delay` seconds of game time (at least until the next
    // frame), then moves the alpha toward `to` by frame time x speed each frame until it is within 0.01,
    // sets it exactly and runs `finished`.
    engine::RoutineHandle CrossFadeAlpha(float to, float speed, float delay, std::function<void()> finished);
    engine::RoutineHandle CrossFadeAlpha(float to, float speed, float delay, TransitionType transitionType,
                                         std::function<void()> finished);

    static void DescribeFields(engine::FieldTable<UICanvasGroupBase>& f);

private:
    float NextAlpha(float current, float to, float speed, TransitionType type);
    engine::Routine Fade(float to, float speed, float delay, TransitionType type,
                         std::function<void()> finished);
};

}  // namespace Orvel::UI
