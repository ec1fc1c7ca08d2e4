#pragma once
// Keeps its object (a health bar, a label) facing the way the main camera looks: every late update its world
// rotation becomes the rotation looking along the camera's forward direction (world up kept up). Late, so
// a camera moved in this frame's updates is already in place. Nothing happens without a main camera.
#include "engine/core/Component.h"

namespace Orvel::HyperCasualTemplate::Components {

class LookAtCamera : public engine::Component {
    ENGINE_TYPE(LookAtCamera, engine::Component)

public:
    void LateUpdate() override;
};

}  // namespace Orvel::HyperCasualTemplate::Components
