#pragma once
// Fits its panel to the screen's safe area (the part not covered by cut-outs and rounded corners) once, in
// its creation step: the anchors span the safe area of the full-screen parent. Later changes of the safe
// area (a rotation) are not followed; SafeAreaFitter does that. An object without a UI rectangle is reported
// and destroyed.
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace Tarnwick::Common::Modules::UI {

class SafeArea : public engine::Component {
    ENGINE_TYPE(SafeArea, engine::Component)

public:
    void Awake() override;
    // r in screen pixels.
    void ApplySafeArea(engine::Rect r);
    engine::Rect SafeAreaRect() const { return safeAreaRect; }

private:
    engine::Handle<engine::ui::RectTransform> panel;
    engine::Rect safeAreaRect;
};

}  // namespace Tarnwick::Common::Modules::UI
