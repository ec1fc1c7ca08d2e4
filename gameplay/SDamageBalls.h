#pragma once
// Decorative pooled objects at authored points: each DamageBallInfo handed to SDamageBalls spawns its
// template `GO` from "SpawnPool" at the info's position, in a random orientation, at rest.
#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/reflect/FieldTable.h"
#include "infosystems/BaseInfo.h"
#include "infosystems/BaseSystem.h"

namespace engine {
class ObjectPool;
}

class DamageBallInfo final : public Tarnwick::Common::InfoSystems::BaseInfo<DamageBallInfo> {
    ENGINE_TYPE(DamageBallInfo, engine::Component)

public:
    engine::AssetRef<engine::Template> GO;
    static void DescribeFields(engine::FieldTable<DamageBallInfo>& f) { f.Field("GO", &DamageBallInfo::GO); }
};

class SDamageBalls final : public Tarnwick::Common::InfoSystems::BaseSystem<DamageBallInfo> {
    ENGINE_TYPE(SDamageBalls, engine::Component)

protected:
    rx::Task<> OnSystemEnable() override;
    void OnInfoRegistered(DamageBallInfo& info) override;

private:
    engine::Handle<engine::ObjectPool> _spawnPool;
};
