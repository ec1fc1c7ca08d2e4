/*
 * Awake resolves the rectangle, records the safe area of that moment and applies it as anchors.
 * Later ApplySafeArea calls move the anchors but leave the recorded area unchanged.
 */
#include "modules/uifx/SafeArea.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "modules/uifx/SafeAreaAnchors.h"

namespace Tarnwick::Common::Modules::UI {

void SafeArea::Awake() {
    panel = engine::Handle<engine::ui::RectTransform>(engine::ui::RectOf(GetObject()));
    if (!panel) {
        Orvel::Utils::OrvelLog::LogErrorFormat(
            "[SafeArea] Cannot apply the safe area: the object has no UI rectangle: {0}", GetObject().Name());
        GetRuntime().Destroy(GetObject());
        return;
    }
    safeAreaRect = GetRuntime().Screen().safeArea;
    ApplySafeArea(safeAreaRect);
}

void SafeArea::ApplySafeArea(engine::Rect r) {
    // Does nothing when there is no panel to move.
    if (auto* rect = panel.Get())
        ApplyAnchors(*rect, r, GetRuntime().Screen());
}

}  // namespace Tarnwick::Common::Modules::UI
