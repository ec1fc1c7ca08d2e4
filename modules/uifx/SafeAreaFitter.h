#pragma once
// Keeps its panel fitted to the screen's safe area every frame, so it follows rotations and safe-area
// changes. fitHorizontaly / fitVerticaly off keep the full screen width / height on that axis.
//
// Each frame it re-applies the anchors when the area changed or something else moved the panel's anchors;
// an unchanged panel is left alone (no layout work in steady play).
//
// Platforms: this build runs as the Android target (the desktop and headless builds stand in for the
// phone), so a fitter set to All or Android works and one set to IOS does nothing. Only one fitter per
// object: a second one is reported and removes itself; an object without a UI rectangle is reported once
// and the fitter disables itself.
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/RectTransform.h"

class SafeAreaFitter : public engine::Component {
    ENGINE_TYPE(SafeAreaFitter, engine::Component)

public:
    enum class TargetPlatforms : std::int32_t { All = 0, Android = 1, IOS = 2 };

    // --- authored ---------------------------------------------------------------------------------------
    TargetPlatforms platforms = TargetPlatforms::All;
    bool fitHorizontaly = true;
    bool fitVerticaly = true;

    void Awake() override;
    void Update() override { TryUpdateSafeArea(); }

    void TryUpdateSafeArea();
    bool CorrectPlatform() const;
    // The screen's safe area, widened to the full screen on the axes that are not fitted.
    engine::Rect ProvideSafeArea() const;
    engine::Rect LastSafeArea() const { return lastSafeArea; }

    static void DescribeFields(engine::FieldTable<SafeAreaFitter>& f);

private:
    engine::Handle<engine::ui::RectTransform> rectTransform;
    engine::Rect lastSafeArea;
};

WC_ENUM_NAMES(SafeAreaFitter::TargetPlatforms, {SafeAreaFitter::TargetPlatforms::All, "All"},
              {SafeAreaFitter::TargetPlatforms::Android, "Android"},
              {SafeAreaFitter::TargetPlatforms::IOS, "IOS"});
