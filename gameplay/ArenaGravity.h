#pragma once
// The arena's gravity, authored on a level's root: set on the physics world when the level is enabled.
// Gravity sets the pace of a level (the specified bounce speeds stay fixed), so it is level content.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsModule.h"

class ArenaGravity final : public engine::Component {
    ENGINE_TYPE(ArenaGravity, engine::Component)

public:
    engine::Vec3 gravity{0, -30, 0};

    static void DescribeFields(engine::FieldTable<ArenaGravity>& f) {
        f.Field("gravity", &ArenaGravity::gravity);
    }

    void OnEnabled() override { engine::PhysicsModule::Of(GetRuntime()).World().SetGravity(gravity); }
};
