#pragma once
// The post-processing component the quality manager adds to its quality camera. Its render path (drawing the
// main camera into an off-screen target scaled by the graphics settings and copying it to the screen) is
// never started in this game: when enabled it waits for the quality contract, keeps the quality manager and
// deactivates its own object, so the quality camera stays inactive and the main camera draws directly.
// When disabled it clears the main camera's target, releases the off-screen texture (if one was ever made)
// and drops its quality subscription.
//
// A camera is required on the object; one is added when the object has none.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Handles.h"
#include "graphics/IQualityManager.h"
#include "reactive/Disposable.h"

namespace Orvel::GameGraphics {

class ImageEffects final : public engine::Component {
    ENGINE_TYPE(ImageEffects, engine::Component)

public:
    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    engine::render::TextureHandle _mainCameraRT;
    engine::Handle<engine::render::Camera> _imageEffectsCamera;
    engine::Handle<engine::render::Camera> _prevMainCamera;
    engine::Vec2 _screenSize{};
    std::vector<engine::render::TextureHandle> _tempRT;
    std::vector<std::pair<std::string, std::string>> _inputSamplerCache;
    bool mainCameraEnabled = true;
    engine::Handle<engine::render::Camera> MainCamera;
    engine::Handle<IQualityManager> qualityManager;
    engine::Vec2 _screenSizeOrigin{0, 0};
    bool _subscribed = false;

private:
    rx::Disposable _qualitySubscription;
};

}  // namespace Orvel::GameGraphics
