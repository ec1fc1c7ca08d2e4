/*
 * Validates the object once in Awake, then recomputes the wanted anchors on each update and writes
 * them only on a difference. The rectangle handle is resolved on first use and again whenever it
 * is empty.
 */
#include "modules/uifx/SafeAreaFitter.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "modules/uifx/SafeAreaAnchors.h"

void SafeAreaFitter::Awake() {
    if (GetObject().GetComponents<SafeAreaFitter>().size() > 1) {
        Orvel::Utils::OrvelLog::LogErrorFormat(
            "[SafeAreaFitter] {0} already has a SafeAreaFitter; removing this one", GetObject().Name());
        GetRuntime().Destroy(*this);
        // Disabled as well as destroyed, so this one does not go on fitting the panel beside the
        // other.
        SetEnabled(false);
        return;
    }
    if (!engine::ui::RectOf(GetObject())) {
        Orvel::Utils::OrvelLog::LogErrorFormat("[SafeAreaFitter] {0} has no UI rectangle to fit",
                                               GetObject().Name());
        SetEnabled(false);
    }
}

bool SafeAreaFitter::CorrectPlatform() const {
    return platforms == TargetPlatforms::All || platforms == TargetPlatforms::Android;
}

engine::Rect SafeAreaFitter::ProvideSafeArea() const {
    const auto& screen = GetRuntime().Screen();
    engine::Rect area = screen.safeArea;
    // An axis that is not fitted spans the whole screen, so its anchors become 0 and 1. On a 1080
    // x 2400 screen with a safe area from y 100 to 2300, the vertical anchors are about 0.042 and
    // 0.958 when fitted.
    if (!fitHorizontaly) {
        area.x = 0;
        area.width = static_cast<float>(screen.width);
    }
    if (!fitVerticaly) {
        area.y = 0;
        area.height = static_cast<float>(screen.height);
    }
    return area;
}

void SafeAreaFitter::TryUpdateSafeArea() {
    if (!rectTransform)
        rectTransform = engine::Handle<engine::ui::RectTransform>(engine::ui::RectOf(GetObject()));
    auto* rect = rectTransform.Get();
    if (!rect || !CorrectPlatform())
        return;
    const engine::Rect area = ProvideSafeArea();
    const auto anchors = Tarnwick::Common::Modules::UI::SafeAreaAnchors(area, GetRuntime().Screen());
    // Comparing the anchors as well as the area catches a panel moved by other code while the safe
    // area stayed the same. Exact float comparison works because the same inputs give the same
    // quotients.
    if (area == lastSafeArea && rect->AnchorMin() == anchors.min && rect->AnchorMax() == anchors.max)
        return;
    lastSafeArea = area;
    rect->SetAnchors(anchors.min, anchors.max);
}

void SafeAreaFitter::DescribeFields(engine::FieldTable<SafeAreaFitter>& f) {
    f.Field("platforms", &SafeAreaFitter::platforms)
        .Field("fitHorizontaly", &SafeAreaFitter::fitHorizontaly)
        .Field("fitVerticaly", &SafeAreaFitter::fitVerticaly);
}
