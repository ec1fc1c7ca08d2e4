/*
 * Awake finds the camera and makes the material instance; Update then recomputes the matrix each
 * frame and quietly skips the frame when either of the two is missing.
 */
#include "graphics/ProjectorEffect.h"

namespace Orvel::GameGraphics {

void ProjectorEffect::Awake() {
    projectorCam = engine::Handle<engine::render::Camera>(GetComponent<engine::render::Camera>());
    if (projectorMaterial)
        _material = std::make_shared<engine::render::Material>(projectorMaterial->MakeInstance());
}

void ProjectorEffect::Update() {
    engine::render::Camera* camera = projectorCam.Get();
    if (!camera || !_material)
        return;
    const engine::Mat4 projection =
        engine::render::Camera::GpuProjectionMatrix(camera->ProjectionMatrix(), false);
    _material->SetMatrix(kMatrixProperty, projection * camera->WorldToCameraMatrix());
}

}  // namespace Orvel::GameGraphics
