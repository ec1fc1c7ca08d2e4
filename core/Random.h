#pragma once
// Random draws on the current runtime's one seedable generator (Runtime::Random()). Integer range draws:
// lower bound inclusive, upper exclusive (the lower bound when equal); float draws: both bounds inclusive.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Vector.h"
#include "engine/random/Random.h"

namespace Tarnwick::Common::Extensions {

inline engine::Random& EngineRandom() {
    return engine::Runtime::Current().Random();
}

struct IWeighted {
    virtual ~IWeighted() = default;
    virtual std::int32_t Weight() const = 0;
};

namespace WeightExtension {
// The item whose weight contains a draw r in [0, total): walking in order, the one that makes r negative.
// Null when there are no items or the total is 0; an item of weight 0 is never chosen.
template <class T>
T* GetRandomWeightWith(const std::vector<T*>& items, std::int32_t draw) {
    for (T* item : items) {
        draw -= item->Weight();
        if (draw < 0)
            return item;
    }
    return nullptr;
}
template <class T>
T* GetRandomWeight(const std::vector<T*>& items) {
    std::int64_t total = 0;
    for (T* item : items)
        total += item->Weight();
    if (items.empty() || total <= 0)
        return nullptr;
    return GetRandomWeightWith(items, EngineRandom().Range(0, static_cast<std::int32_t>(total)));
}
}  // namespace WeightExtension

namespace IntExtension {
// 0 to max inclusive.
inline std::int32_t RandomInRange(std::int32_t max) {
    return EngineRandom().Range(0, max + 1);
}
}  // namespace IntExtension

namespace BoolExtension {
inline bool RandomBoolWith(float probability, float draw) {
    const float p = probability < 0 ? 0.0f : (probability > 1 ? 1.0f : probability);
    return p >= draw;
}
inline bool RandomBool(float probability) {
    return RandomBoolWith(probability, EngineRandom().Range(0.0f, 1.0f));
}
}  // namespace BoolExtension

namespace Vector2Extension {
// A float draw between range.x and range.y, both inclusive.
inline float RandomInRange(engine::Vec2 range) {
    return EngineRandom().Range(range.x, range.y);
}
}  // namespace Vector2Extension

}  // namespace Tarnwick::Common::Extensions
