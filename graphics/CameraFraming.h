#pragma once
// Framing of cameras by the screen's shape.
//
// ScreenSizeController (on any object; `mainCamera` names the main camera's object): when enabled it logs
// "ASPECT <width / height>" and, on a screen at least as wide as 0.56 (9:16 is 0.5625, 3:4 is 0.75), moves
// the camera to local (x, 11, -296) with a vertical field of view of 21 degrees; narrower screens keep the
// authored framing.
//
// CameraScaler (`camera`, default its own object's; `height`, default 10): at its start and every frame the
// vertical field of view becomes 2 atan(screen width / 2 / height), in degrees.
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Camera.h"

namespace Orvel::GameGraphics {

class ScreenSizeController final : public engine::Component {
    ENGINE_TYPE(ScreenSizeController, engine::Component)

public:
    static constexpr float kWideAspect = 0.56f;
    static constexpr float kWideY = 11;
    static constexpr float kWideZ = -296;
    static constexpr float kWideFieldOfView = 21;

    engine::Handle<engine::SceneObject> mainCamera;

    void OnEnabled() override;
    static void DescribeFields(engine::FieldTable<ScreenSizeController>& f) {
        f.Field("mainCamera", &ScreenSizeController::mainCamera);
    }
};

class CameraScaler final : public engine::Component {
    ENGINE_TYPE(CameraScaler, engine::Component)

public:
    engine::Handle<engine::render::Camera> camera;
    float height = 10;

    void Start() override;
    void Update() override;
    static void DescribeFields(engine::FieldTable<CameraScaler>& f) {
        f.Field("camera", &CameraScaler::camera).Field("height", &CameraScaler::height);
    }

private:
    void Scale();
};

}  // namespace Orvel::GameGraphics
