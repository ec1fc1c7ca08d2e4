/*
 * Gives the physics tests a new world per test, helpers that put simple bodies into it, and
 * helpers that advance it by one fixed step and read that step's events. Events are read right
 * after each Step, before another one runs, so a record can be tied to the step that produced it.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;

struct RecordedEvent {
    PhysicsEventKind kind;
    ShapeId self, other;
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsWorld world;

    PhysicsFixture() { world.SetGravity({0, -30, 0}); }

    BodyId StaticBox(Vec3 position, Vec3 size, const char* name = "") {
        BodyDesc d;
        d.type = BodyType::Static;
        d.pose.position = position;
        const BodyId b = world.CreateBody(d);
        world.AddShape(b, ShapeDesc::Box(size).Named(name));
        return b;
    }

    BodyId Ball(Vec3 position, float radius = 0.5f, int layer = 0) {
        BodyDesc d;
        d.pose.position = position;
        const BodyId b = world.CreateBody(d);
        world.AddShape(b, ShapeDesc::Sphere(radius).Named("Ball").OnLayer(layer));
        return b;
    }

    // Steps until `until` returns true for an event, at most `steps` times; returns that event's step or -1.
    template <class Pred>
    int StepUntil(int steps, Pred until) {
        // Counting starts at 0, so a match in the very first step returns 0 and callers must test
        // for >= 0, not for truth.
        for (int i = 0; i < steps; ++i) {
            world.Step(kStep);
            for (const PhysicsEvent& e : world.Events())
                if (until(e))
                    return i;
        }
        return -1;
    }

    // The records are copied out of the world, so a test can keep them while it steps on.
    std::vector<RecordedEvent> StepAndRecord() {
        world.Step(kStep);
        std::vector<RecordedEvent> out;
        for (const PhysicsEvent& e : world.Events())
            out.push_back({e.kind, e.self, e.other});
        return out;
    }
};

// The sides are not interchangeable: a pair reported to both shapes needs two calls, with self and
// other swapped.
inline bool Has(const std::vector<RecordedEvent>& events, PhysicsEventKind kind, ShapeId self,
                ShapeId other) {
    return std::any_of(events.begin(), events.end(), [&](const RecordedEvent& e) {
        return e.kind == kind && e.self == self && e.other == other;
    });
}

}  // namespace physics_test
