/*
 * Finds the pool and the particle system once in Awake, then polls every frame; with either handle
 * empty the object stays.
 */
#include "gameplay/helpers/DespawnAfterPlay.h"

#include "engine/pool/Pools.h"

void DespawnAfterPlay::Awake() {
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    ps = engine::Handle<engine::fx::ParticleSystem>(GetComponent<engine::fx::ParticleSystem>());
}

void DespawnAfterPlay::Update() {
    auto* system = ps.Get();
    auto* pool = _spawnPool.Get();
    if (system && pool && !system->IsAlive())
        pool->Despawn(GetObject());
}
