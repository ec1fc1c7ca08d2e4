/*
 * Adjusts a camera's field of view, and in one case its position, to the shape or width of the
 * screen.
 */
#include "graphics/CameraFraming.h"

#include <cmath>

#include <fmt/format.h>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"

namespace Orvel::GameGraphics {

void ScreenSizeController::OnEnabled() {
    engine::SceneObject* object = mainCamera.Get();
    auto* camera = object ? object->GetComponent<engine::render::Camera>() : nullptr;
    if (!camera) {
        Utils::OrvelLog::LogError("[ScreenSizeController] mainCamera has no camera", this);
        return;
    }
    const float aspect = camera->Aspect();
    Utils::OrvelLog::Log(fmt::format("ASPECT {}", aspect));
    // 1080x1920 gives 0.5625 and is reframed; 1080x2340 gives about 0.46 and returns here.
    if (aspect < kWideAspect)
        return;
    engine::Transform& t = camera->GetTransform();
    t.SetLocalPosition({t.LocalPosition().x, kWideY, kWideZ});
    camera->SetFieldOfView(kWideFieldOfView);
}

void CameraScaler::Start() {
    if (!camera)
        camera = engine::Handle<engine::render::Camera>(GetComponent<engine::render::Camera>());
    Scale();
}

void CameraScaler::Update() {
    Scale();
}

void CameraScaler::Scale() {
    engine::render::Camera* c = camera.Get();
    // A zero height would divide by zero below.
    if (!c || height == 0)
        return;
    // The width is read on each call, so a resized screen is picked up on the next frame. Width
    // 1080 with height 540 gives 2 * atan(1), which is 90 degrees; 57.29578 turns radians into
    // degrees.
    const float halfWidth = static_cast<float>(GetRuntime().Screen().width) * 0.5f;
    c->SetFieldOfView(2 * std::atan(halfWidth / height) * 57.29578f);
}

}  // namespace Orvel::GameGraphics
