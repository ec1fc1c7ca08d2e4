#pragma once
// A one-shot particle effect that destroys its object once the particle system on it has finished (no
// longer emitting and every particle gone). Without a particle system it stays.
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"

namespace Tarnwick::Common::Modules::UI {

class DestroyAfterPlay : public engine::Component {
    ENGINE_TYPE(DestroyAfterPlay, engine::Component)

public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::fx::ParticleSystem> ps;
};

}  // namespace Tarnwick::Common::Modules::UI
