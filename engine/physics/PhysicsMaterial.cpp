/*
 * Merges one property of two touching shapes into a single value.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

float CombineMaterialValue(float a, CombineRule ruleA, float b, CombineRule ruleB) {
    // The enum's numeric order is the priority, so Average with Maximum takes Maximum.
    switch (std::max(ruleA, ruleB)) {
        case CombineRule::Average:
            return (a + b) * 0.5f;
        case CombineRule::Minimum:
            return std::min(a, b);
        case CombineRule::Multiply:
            return a * b;
        case CombineRule::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace engine
