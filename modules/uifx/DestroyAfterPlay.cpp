/*
 * Looks the particle system up once in Start and polls it each Update; the pending check avoids
 * requesting destruction twice.
 */
#include "modules/uifx/DestroyAfterPlay.h"

#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Modules::UI {

void DestroyAfterPlay::Start() {
    ps = engine::Handle<engine::fx::ParticleSystem>(GetComponent<engine::fx::ParticleSystem>());
}

void DestroyAfterPlay::Update() {
    auto* system = ps.Get();
    if (system && !system->IsAlive() && !GetObject().IsDestroyPending())
        GetRuntime().Destroy(GetObject());
}

}  // namespace Tarnwick::Common::Modules::UI
