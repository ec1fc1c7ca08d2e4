/*
 * Makes sure its object has a camera, then waits for the quality contract and switches the object
 * off once it has arrived. Disabling undoes what the component may hold on the main camera.
 */
#include "graphics/ImageEffects.h"

#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderModule.h"
#include "graphics/CQM.h"
#include "reactive/Awaitables.h"
#include "reactive/Task.h"

namespace Orvel::GameGraphics {

namespace {
rx::Task<> AwaitQualityManager(ImageEffects& self) {
    // The component can be destroyed during the wait, so it is held by handle and looked up again
    // afterwards.
    engine::Handle<ImageEffects> handle(&self);
    auto cqm = co_await AwaitContract<CQM>(Tarnwick::Common::Modules::Modules::All());
    ImageEffects* effects = handle.Get();
    if (!effects)
        co_return;
    effects->qualityManager = cqm->QualityManager.Value();
    effects->GetObject().SetActive(false);
}
}  // namespace

void ImageEffects::Awake() {
    if (!GetObject().GetComponent<engine::render::Camera>())
        GetObject().AddComponent<engine::render::Camera>();
    _imageEffectsCamera = GetObject().GetComponent<engine::render::Camera>();
}

void ImageEffects::OnEnabled() {
    MainCamera = engine::render::Camera::Main(GetRuntime());
    // The main camera is taken before the wait, so OnDisabled can reach it even if the contract
    // never arrives.
    AwaitQualityManager(*this).BindTo(Lifetime()).Forget("ImageEffects.OnEnable");
}

void ImageEffects::OnDisabled() {
    // The camera lets go of the texture before it is released below.
    if (engine::render::Camera* main = MainCamera.Get())
        main->SetTargetTexture({});
    if (_mainCameraRT) {
        if (auto* renderer = engine::render::RenderModule::Of(GetRuntime()))
            renderer->Assets().ReleaseTexture(_mainCameraRT);
        // Emptied so that a second disable does not release it again.
        _mainCameraRT = {};
    }
    _qualitySubscription.Dispose();
    _subscribed = false;
}

}  // namespace Orvel::GameGraphics
