#pragma once
// Surface response of a shape. When two shapes touch, each property is combined by the rule of higher
// priority of the two (Average < Minimum < Multiply < Maximum), so a bouncy ball (Maximum) bounces off
// everything while a default wall keeps its own friction.
namespace engine {

template <typename T>
class FieldTable;

enum class CombineRule { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
    float friction = 0.5f;   // 0 = ice
    float bounciness = 0.f;  // 0..1, restitution
    CombineRule frictionCombine = CombineRule::Average;
    CombineRule bounceCombine = CombineRule::Average;

    bool operator==(const PhysicsMaterial&) const = default;
    // Authored as a small record: {"friction": 0, "bounciness": 1, "bounceCombine": "Maximum"}.
    static void DescribeFields(FieldTable<PhysicsMaterial>& f);
};

// Combines one property of two touching shapes with the higher-priority rule of the two.
float CombineMaterialValue(float a, CombineRule ruleA, float b, CombineRule ruleB);

}  // namespace engine
