/*
 * Shows, hides and fades a canvas group. Alpha is read and written through CanvasGroup(), which
 * fills the handle on first use, so even a query such as InTransition can add a component to the
 * object. A fade is a single coroutine: CrossFadeAlpha starts Fade, which asks NextAlpha for a new
 * value each frame until the target is near enough.
 */
#include "gui/UICanvasGroupBase.h"

#include <algorithm>
#include <cmath>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"

namespace Orvel::UI {

engine::ui::CanvasGroup& UICanvasGroupBase::CanvasGroup() {
    if (!m_CanvasGroup) {
        auto* group = GetComponent<engine::ui::CanvasGroup>();
        if (!group)
            group = &GetObject().AddComponent<engine::ui::CanvasGroup>();
        m_CanvasGroup = engine::Handle<engine::ui::CanvasGroup>(group);
    }
    return *m_CanvasGroup;
}

bool UICanvasGroupBase::Visible() {
    return GetObject().ActiveSelf() && CanvasGroup().Alpha() > m_HideAlpha;
}

bool UICanvasGroupBase::InTransition() {
    const float alpha = CanvasGroup().Alpha();
    return GetObject().ActiveSelf() && alpha > m_HideAlpha && alpha < 1;
}

// Does not stop a running fade, which carries on from the alpha set here.
void UICanvasGroupBase::SetVisible(bool value, bool affectRaycasts, bool hideCompletely) {
    CanvasGroup().SetAlpha(value ? 1.f : (hideCompletely ? 0.f : m_HideAlpha));
    if (affectRaycasts)
        CanvasGroup().SetBlocksRaycasts(value);
}

engine::RoutineHandle UICanvasGroupBase::CrossFadeAlpha(float to, float speed, float delay,
                                                        std::function<void()> finished) {
    return CrossFadeAlpha(to, speed, delay, TransitionType::MoveTowards, std::move(finished));
}

engine::RoutineHandle UICanvasGroupBase::CrossFadeAlpha(float to, float speed, float delay,
                                                        TransitionType transitionType,
                                                        std::function<void()> finished) {
    // Leaves one fade at a time writing the alpha. A fade cut short here never runs its
    // `finished`.
    StopAllRoutines();
    return StartRoutine(Fade(to, speed, delay, transitionType, std::move(finished)));
}

float UICanvasGroupBase::NextAlpha(float current, float to, float speed, TransitionType type) {
    // With speed 2 and a frame of 0.02 s the step is 0.04: MoveTowards adds 0.04 of alpha, Lerp
    // covers 4% of the distance left.
    const float step = static_cast<float>(GetRuntime().Time().DeltaTime()) * speed;
    switch (type) {
        case TransitionType::MoveTowards:
            // Landing on `to` once the rest fits in one step keeps the alpha from swinging around
            // it.
            if (std::abs(to - current) <= step)
                return to;
            return current + (to > current ? step : -step);
        case TransitionType::Lerp:
            return current + (to - current) * std::clamp(step, 0.f, 1.f);
    }
    Orvel::Utils::OrvelLog::LogErrorFormat("Invalid transition type {0}", static_cast<int>(type));
    return 0;
}

engine::Routine UICanvasGroupBase::Fade(float to, float speed, float delay, TransitionType type,
                                        std::function<void()> finished) {
    co_await engine::WaitSeconds{delay};
    while (true) {
        auto& group = CanvasGroup();
        // Lerp only closes in on its target, so the tolerance is what ends it: from 0 to 1 with a
        // step of 0.5 it reaches 0.992 after seven frames and stops.
        if (std::abs(group.Alpha() - to) <= 0.01f) {
            group.SetAlpha(to);
            if (finished)
                finished();
            co_return;
        }
        group.SetAlpha(NextAlpha(group.Alpha(), to, speed, type));
        co_await engine::NextFrame{};
    }
}

void UICanvasGroupBase::DescribeFields(engine::FieldTable<UICanvasGroupBase>& f) {
    f.Field("m_HideAlpha", &UICanvasGroupBase::m_HideAlpha)
        .Field("m_CanvasGroup", &UICanvasGroupBase::m_CanvasGroup);
}

}  // namespace Orvel::UI
