/*
 * Gives each test a fresh runtime with gravity of -30 along y, and builders that put boxes and
 * balls into its active scene. The builders fill in a dormant object, then hand its ownership to
 * the scene and return the live one. Time advances when a test calls Frames. Touches during those
 * steps reach a Listener, which records them in the runtime's TouchLog before running the test's
 * own hook, and the test reads that log back through Log and Lines.
 */
#pragma once
// Scene-object helpers for the physics component tests: a headless runtime stepping one 0.02 s fixed step
// per frame, and a component that writes every touch it hears into a shared log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

// `collisions` and `contacts` grow together, so one index fits both; `lines` also receives trigger
// events and can run ahead of them.
struct TouchLog {
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // pointers valid during the call only; contacts copied below
    std::vector<std::vector<ContactPoint>> contacts;
};

// Logs "<own object>:<Kind>:<other collider's name>"; `onTouch` may act in the handler.
class Listener : public Component, public ITriggerHandler, public ICollisionHandler {
    ENGINE_TYPE(Listener, Component, ITriggerHandler, ICollisionHandler)

public:
    std::function<void(Listener&, std::string_view kind)> onTouch;

    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { NoteCollision("CollisionExit", c); }

private:
    // The log is looked up through the listener's own runtime, so a test that makes a second
    // runtime gets a separate log.
    TouchLog& Log() { return *GetRuntime().Holder<TouchLog>(); }
    void Note(std::string_view kind, Collider& other) {
        Log().lines.push_back(std::string(Name()) + ":" + std::string(kind) + ":" +
                              std::string(other.Name()));
        // The hook comes last because it may destroy this listener's object; no member is read
        // after it.
        if (onTouch)
            onTouch(*this, kind);
    }
    void NoteCollision(std::string_view kind, const Collision& c) {
        // Both records are stored before Note runs the hook, so the hook already finds them in the
        // log.
        Log().collisions.push_back(c);
        Log().contacts.emplace_back(c.contacts.begin(), c.contacts.end());
        Note(kind, *c.collider);
    }
};

class ComponentFixture : public ::testing::Test {
protected:
    HeadlessRuntime rt{[] {
        HeadlessOptions o;
        o.frameDelta = 0.02;
        return o;
    }()};
    // Must stay declared after `rt`, because members are initialised in declaration order and this
    // one is taken from it.
    PhysicsModule& physics = PhysicsModule::Of(rt);

    ComponentFixture() { physics.World().SetGravity({0, -30, 0}); }

    TouchLog& Log() { return *rt.Holder<TouchLog>(); }
    // The log lines with `prefix`, in order.
    std::vector<std::string> Lines(std::string_view prefix = "") {
        std::vector<std::string> out;
        for (const auto& l : Log().lines) {
            // Searching backwards from position 0 can match only at the start: "Ball:" finds
            // "Ball:TriggerEnter:Zone" but not "Zone:TriggerEnter:Ball". An empty prefix matches
            // each line.
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        }
        return out;
    }

    SceneObject& StaticBox(const char* name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        // Authored before activation, as content does.
        auto dormant = rt.CreateDormant(name);
        dormant->GetTransform().SetPosition(position);
        dormant->AddComponent<BoxCollider>().size = size;
        return parent ? parent->AddChild(std::move(dormant), true)
                      : rt.ActiveScene().AddRoot(std::move(dormant));
    }

    SceneObject& Ball(const char* name, Vec3 position, float radius = 0.5f) {
        auto dormant = rt.CreateDormant(name);
        dormant->GetTransform().SetPosition(position);
        dormant->AddComponent<SphereCollider>().radius = radius;
        dormant->AddComponent<Rigidbody>();
        return rt.ActiveScene().AddRoot(std::move(dormant));
    }

    void Frames(int n) { rt.Step(n); }
};

}  // namespace physics_test
