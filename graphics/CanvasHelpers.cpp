/*
 * Pins a panel's local position each frame and switches a border image on request.
 */
#include "graphics/CanvasHelpers.h"

namespace Orvel::GameGraphics {

void CanvasMoveAtTarget::Update() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0, yUp, t.LocalPosition().z});
}

void BorderHider::Awake() {
    if (!image)
        image = engine::Handle<engine::ui::Image>(GetComponent<engine::ui::Image>());
}

void BorderHider::HideBoard() {
    if (auto* border = image.Get())
        border->SetEnabled(isHide != 1);
    // Flips even without an image: the state follows calls, not visible changes.
    isHide = -isHide;
}

}  // namespace Orvel::GameGraphics
