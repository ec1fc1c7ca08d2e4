/*
 * Takes the pool handle once on enable and reuses it for each info that registers, so
 * OnSystemEnable has to run before OnInfoRegistered can spawn. A missing pool or template is
 * logged against the info, while a spawn that yields nothing is skipped silently.
 */
#include "gameplay/SDamageBalls.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"

rx::Task<> SDamageBalls::OnSystemEnable() {
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
    co_return;
}

void SDamageBalls::OnInfoRegistered(DamageBallInfo& info) {
    info.GetObject().SetActive(true);
    engine::ObjectPool* pool = _spawnPool.Get();
    if (!pool || !info.GO) {
        Orvel::Utils::OrvelLog::LogError("[SDamageBalls] \"" + std::string(info.GetObject().Name()) +
                                             "\": no pool \"SpawnPool\" or no GO template",
                                         &info);
        return;
    }
    engine::SceneObject* spawned =
        pool->Spawn(*info.GO, info.GetTransform().Position(), engine::Quat::Identity()).Get();
    if (!spawned)
        return;
    auto& random = GetRuntime().Random();
    const float x = random.Range(0.f, 360.f);
    const float y = random.Range(0.f, 360.f);
    const float z = random.Range(0.f, 360.f);
    spawned->GetTransform().SetLocalEulerAngles({x, y, z});
    // A reused body may still carry its last motion, so both velocities are zeroed. Without a
    // Rigidbody only the rotation is applied.
    if (auto* body = spawned->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}
