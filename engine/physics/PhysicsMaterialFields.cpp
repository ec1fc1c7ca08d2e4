// How content authors a physics material.
#include "engine/physics/PhysicsMaterial.h"
#include "engine/reflect/FieldTable.h"

// These strings are how content spells each rule; a new rule needs a name here and a case in
// CombineMaterialValue.
WC_ENUM_NAMES(engine::CombineRule, {engine::CombineRule::Average, "Average"},
              {engine::CombineRule::Minimum, "Minimum"}, {engine::CombineRule::Multiply, "Multiply"},
              {engine::CombineRule::Maximum, "Maximum"});

namespace engine {

// Binds each authored key to its member; existing content depends on these spellings.
void PhysicsMaterial::DescribeFields(FieldTable<PhysicsMaterial>& f) {
    f.Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness)
        .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

}  // namespace engine
