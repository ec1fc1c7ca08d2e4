/*
 * Every enable starts a timed routine that hands the object back to the pool found in Start.
 */
#include "gameplay/helpers/ParticleLifeTime.h"

#include "core/OrvelLog.h"
#include "engine/pool/Pools.h"

void ParticleLifeTime::Start() {
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
}

void ParticleLifeTime::OnEnabled() {
    StartRoutine(ReturnAfterLifeTime());
}

engine::Routine ParticleLifeTime::ReturnAfterLifeTime() {
    co_await engine::WaitSeconds{_lifeTime};
    // Read only after the wait, so a pool destroyed meanwhile ends in the logged error.
    auto* pool = _spawnPool.Get();
    if (!pool) {
        Orvel::Utils::OrvelLog::LogErrorFormat("[ParticleLifeTime] {0}: no pool SpawnPool to return to",
                                               GetObject().Name());
        co_return;
    }
    // Despawn does not re-parent, so the effect first leaves whatever it was attached to.
    GetObject().SetParent(&pool->GetObject());
    pool->Despawn(GetObject());
}

void ParticleLifeTime::DescribeFields(engine::FieldTable<ParticleLifeTime>& f) {
    f.Field("_lifeTime", &ParticleLifeTime::_lifeTime);
}
