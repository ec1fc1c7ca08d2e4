#pragma once
// Handles to bodies, shapes and joints of a PhysicsWorld. A handle is a slot index plus a generation, so a
// handle to something destroyed never aliases whatever later reuses its slot: PhysicsWorld::IsAlive() answers
// false for it and every accessor treats it as missing. Handles are plain values, safe to keep in event
// records, components and containers.
#include <cstdint>
#include <functional>

namespace engine {

template <class Tag>
struct PhysicsId {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    constexpr explicit operator bool() const { return index != kNone; }
    constexpr bool operator==(const PhysicsId&) const = default;
};

using BodyId = PhysicsId<struct BodyTag>;
using ShapeId = PhysicsId<struct ShapeTag>;
using JointId = PhysicsId<struct JointTag>;

}  // namespace engine
