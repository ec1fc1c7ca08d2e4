#pragma once
// Prepares the authored collection of shader variants as soon as the component is enabled, and again on the
// contract's WarmUp command (a collection already prepared is skipped, silently). The preparation is the
// engine's blocking warm-up (engine::ShaderWarmUp: the render module's backend when there is one); the log
// line reports the collection's shader and variant counts and the wall-clock time it took.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/RenderBackend.h"
#include "graphics/CShadersWarmUpHelper.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::GameGraphics {

class MShadersWarmUpHelper final : public engine::Component {
    ENGINE_TYPE(MShadersWarmUpHelper, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override { _lifetimeDisposables.Clear(); }

    void WarmUp();

    static void DescribeFields(engine::FieldTable<MShadersWarmUpHelper>& f) {
        f.Field("Shaders", &MShadersWarmUpHelper::Shaders);
    }

    // Authored: the collection record to prepare (records/ShaderWarmUp.json in the production scene; none:
    // nothing to do).
    engine::AssetRef<engine::render::ShaderVariantCollection> Shaders;

private:
    rx::SubscriptionBag _lifetimeDisposables;
    std::shared_ptr<CShadersWarmUpHelper> _contract;
};

}  // namespace Orvel::GameGraphics
