#pragma once
// The scene's light: one directional light shining along its object's forward axis, and the ambient colour
// everything receives. The first enabled light (in scene order) lights every camera; further lights are
// ignored. Without a light, cameras use a default light from above and a soft blue-grey ambient.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/RenderFrame.h"

namespace engine::render {

class Light : public Component {
    ENGINE_TYPE(Light, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    Color Ambient() const { return ambient_; }
    void SetAmbient(Color c) { ambient_ = c; }

    DirectionalLight AsDirectional() const;

    static void DescribeFields(FieldTable<Light>& f);

private:
    Color color_ = Color::White();
    float intensity_ = 1;
    Color ambient_{0.35f, 0.35f, 0.4f, 1};
};

}  // namespace engine::render
