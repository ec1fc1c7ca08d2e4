#pragma once
// A pooled effect with a fixed lifetime: every time it is enabled it waits _lifeTime seconds of game time,
// then moves back under the "SpawnPool" pool's object and returns to the pool. The wait runs on this
// component, so an effect deactivated earlier (returned by someone else) ends it without effect. Without
// the pool the error is logged and the effect stays where it is.
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/pool/ObjectPool.h"
#include "engine/reflect/FieldTable.h"

class ParticleLifeTime : public engine::Component {
    ENGINE_TYPE(ParticleLifeTime, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float _lifeTime = 1;

    void OnEnabled() override;
    void Start() override;

    static void DescribeFields(engine::FieldTable<ParticleLifeTime>& f);

private:
    engine::Routine ReturnAfterLifeTime();

    engine::Handle<engine::ObjectPool> _spawnPool;
};
