/*
 * Makes the physics components and the layer file known to the content system. The loader does its
 * main work as a side effect, applying the parsed file to the loading runtime, and the asset it
 * returns just keeps the JSON. ApplyAuthoredPhysicsLayers goes through that loader, so
 * registration has to come first.
 */
#include "engine/physics/PhysicsContentTypes.h"

#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr const char* kLayersAsset = "physics/layers.json";

// The layer file as an asset. Loading it applies it to the loading runtime (validation loads into a
// runtime of its own), so the tables and the file never disagree.
struct PhysicsLayersDocument {
    nlohmann::json json;
};
}  // namespace

void RegisterPhysicsContentTypes(Runtime& runtime) {
    auto& types = *runtime.Holder<ComponentTypes>();
    types.Register<Rigidbody>();
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<MeshCollider>();
    types.Register<HingeJoint>();
    types.Register<ConeTwistJoint>();

    runtime.Holder<Assets>()->RegisterLoader(ContentKind::Physics, [](AssetLoad& load) -> LoadedAsset {
        auto json = load.ReadJson();
        if (!json)
            return {};
        try {
            ApplyPhysicsLayers(load.GetRuntime(), *json, load.AssetPath());
        } catch (const std::exception& e) {
            // The exception becomes a load error here, and the empty result means that no asset is
            // made from a rejected file.
            load.Error(e.what());
            return {};
        }
        return LoadedAsset::Of(std::make_shared<const PhysicsLayersDocument>(PhysicsLayersDocument{*json}));
    });
}

void ApplyAuthoredPhysicsLayers(Runtime& runtime) {
    auto& assets = *runtime.Holder<Assets>();
    // The file is optional: without a content root or the file, the tables stay as they are and
    // nothing is reported.
    if (!assets.HasRoot() || !assets.Root().Resolve(kLayersAsset).file)
        return;
    try {
        // The result is not needed, since the layers are applied inside the loader.
        assets.Load<PhysicsLayersDocument>(kLayersAsset);
    } catch (const std::exception& e) {
        runtime.Diagnostics().Report("content", e.what());
    }
}

}  // namespace engine
