#pragma once
// A pooled one-shot particle effect: once the particle system on its object has finished (no longer
// emitting, every particle gone) the object returns to the "SpawnPool" pool where it is (no re-parenting).
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/ObjectPool.h"

class DespawnAfterPlay : public engine::Component {
    ENGINE_TYPE(DespawnAfterPlay, engine::Component)

public:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::fx::ParticleSystem> ps;
    engine::Handle<engine::ObjectPool> _spawnPool;
};
