/*
 * Copies the camera's direction instead of aiming at its position, so all such objects share one
 * orientation wherever they stand.
 */
#include "gameplay/helpers/LookAtCamera.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace Orvel::HyperCasualTemplate::Components {

void LookAtCamera::LateUpdate() {
    if (auto* camera = engine::render::Camera::Main(GetRuntime()))
        GetTransform().SetRotation(engine::Quat::LookRotation(camera->GetTransform().Forward()));
}

}  // namespace Orvel::HyperCasualTemplate::Components
