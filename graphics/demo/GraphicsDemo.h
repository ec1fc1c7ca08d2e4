#pragma once
// The camera and image-effects showcase (`wobblecrash --graphics-demo`, also headless): a small lit scene
// (content/scenes/GraphicsDemo.json holds the main camera and this driver) that carries every camera and
// presentation aid of graphics/ except the production framing:
//   - CameraScaler on the main camera (its field of view follows the screen width);
//   - "Normals Camera": a copy of the main view drawing into a render texture with CameraDepthNormalHelper,
//     so it also draws the view-space normals;
//   - "Depth Camera": DepthCamera, drawing the same view into a depth-only texture (near 4, far 14, so the
//     scene spans the depth range);
//   - "Projector": a camera (not drawing) with ProjectorEffect feeding its material the projector matrix;
//   - "Image Effects Camera": ImageEffects on a camera of its own, waiting for a quality manager (the scene
//     has none, so it stays idle as in the game);
//   - a canvas with a border image that BorderHider toggles every `_borderPeriod` seconds and a panel held at
//     height `_panelHeight` by CanvasMoveAtTarget; Screenshot on this object (space pauses, return saves).
// The normals and depth textures are shown as two previews along the bottom of the screen (normals left,
// depth right, the depth in the red channel). Without a render module (headless) everything is built but
// nothing is drawn, and DepthCamera reports that it has no renderer.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "graphics/CanvasHelpers.h"

namespace engine {
class ComponentTypes;
}

namespace Orvel::GameGraphics::Demo {

class GraphicsDemo final : public engine::Component, public engine::render::FrameContributor {
    ENGINE_TYPE(GraphicsDemo, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float _scalerHeight = 480;  // CameraScaler.height of the main camera
    float _borderPeriod = 1.5f;
    float _panelHeight = -120;

    void Start() override;
    void Update() override;
    void OnDisabled() override;
    void Contribute(engine::Runtime& runtime, engine::render::RenderModule& module,
                    engine::render::RenderFrame& frame) override;

    engine::render::Camera* NormalsCamera() const { return _normals.Get(); }
    engine::render::Camera* DepthView() const { return _depth.Get(); }
    int BorderToggles() const { return _borderToggles; }

    static void DescribeFields(engine::FieldTable<GraphicsDemo>& f) {
        f.Field("_scalerHeight", &GraphicsDemo::_scalerHeight)
            .Field("_borderPeriod", &GraphicsDemo::_borderPeriod)
            .Field("_panelHeight", &GraphicsDemo::_panelHeight);
    }

private:
    void BuildScene(engine::render::Camera& main);
    void BuildCanvas();

    engine::Handle<engine::render::Camera> _normals;
    engine::Handle<engine::render::Camera> _depth;
    engine::Handle<engine::SceneObject> _spinner;
    engine::Handle<BorderHider> _border;
    engine::render::RenderModule* _contributingTo = nullptr;
    double _sinceToggle = 0;
    int _borderToggles = 0;
};

void RegisterGraphicsDemoTypes(engine::ComponentTypes& types);

}  // namespace Orvel::GameGraphics::Demo
