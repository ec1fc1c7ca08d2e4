/*
 * Scatters and tints a set of drop images, then runs two tweens on the alpha of the canvas group
 * that holds them. One call does all of it, and it can be repeated on a reused instance: the group
 * is hidden, the live drops are rewritten and both fades are replaced.
 */
#include "gameplay/obstacles/UIScreenDrops.h"

#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "gui/canvases/DynamicCanvas.h"

namespace Orvel::Wobblecrash::Gui {

void UIScreenDrops::DescribeFields(engine::FieldTable<UIScreenDrops>& f) {
    f.Field("drops", &UIScreenDrops::drops).Field("canvasGroup", &UIScreenDrops::canvasGroup);
}

void UIScreenDrops::Init(engine::Color color, float showTime) {
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (group)
        group->SetAlpha(0);
    engine::Vec2 size;
    if (auto* canvas = Orvel::Gui::Canvases::DynamicCanvas::Instance(GetRuntime())) {
        const engine::Rect r = canvas->CanvasRect();
        size = {r.width, r.height};
    }
    auto& random = GetRuntime().Random();
    for (const auto& handle : drops) {
        engine::ui::Image* drop = handle.Get();
        if (!drop)
            continue;
        if (auto* rect = engine::ui::RectOf(drop->GetObject()))
            rect->SetAnchoredPosition({random.Range(-size.x, size.x), random.Range(-size.y, size.y)});
        drop->GetTransform().SetLocalRotation(engine::Quat::AngleAxis(random.Range(0.f, 360.f), {0, 0, 1}));
        drop->SetColor(color);
    }
    // Without a group the drops are still placed and tinted; only the fades are left out.
    if (!group)
        return;
    // The fades are tied to this component, so they stop when it goes.
    auto set = [this](float a) {
        // Resolved again on each step, so a group destroyed in mid-fade is skipped.
        if (auto* g = canvasGroup.Get())
            g->SetAlpha(a);
    };
    // Both fades start now; the fade-out waits `showTime` and starts from wherever the fade-in left it.
    engine::Runtime& runtime = GetRuntime();
    // Fades left over from an earlier call would go on writing the same alpha against the new
    // ones.
    _fadeIn.Kill();
    _fadeOut.Kill();
    _fadeIn = engine::Tween::Value(runtime, 0.f, 1.f, 0.3f, set).SetUnscaledTime().SetTarget(*this);
    // With `showTime` 2 this runs from 2 s to 3 s after the call.
    _fadeOut = engine::Tween::Value(runtime, 1.f, 0.f, 1.f, set)
                   .SetUnscaledTime()
                   .SetDelay(showTime)
                   .SetTarget(*this);
}

}  // namespace Orvel::Wobblecrash::Gui
