#pragma once
// The components, systems and world the entity-library suites share: three component types, systems that
// write what they are told to a journal, and a fresh headless world per test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/ESystems.h"
#include "entities/Entity.h"
#include "entities/Extensions.h"
#include "entities/OnComponentSystem.h"
#include "entities/OnEntitySystem.h"
#include "reactive/Awaitables.h"
#include "reactive/Subject.h"
#include "tests/core/World.h"

namespace entitiestest {

using namespace RxECS::Core;

// What systems and components were told, in order; reset by the fixture (the world's shutdown after a test
// still disables everything, so writes check for a journal).
inline std::vector<std::string>* g_journal = nullptr;
inline void Note(std::string line) {
    if (g_journal)
        g_journal->push_back(std::move(line));
}
inline std::string NameOf(const engine::Component& c) {
    return std::string(c.GetObject().Name());
}

class Position : public EntityComponent<Position> {
    ENGINE_TYPE(Position, RxECS::Core::EntityComponent<>)

protected:
    void OnComponentCreation() override { Note("create Position " + NameOf(*this)); }
    void OnComponentEnable() override { Note("enable Position " + NameOf(*this)); }
    void OnComponentDisable() override { Note("disable Position " + NameOf(*this)); }
};
// Mapped under its own type: EComponent<Position>() does not find it.
class FancyPosition final : public Position {
    ENGINE_TYPE(FancyPosition, Position)
};
class Velocity final : public EntityComponent<Velocity> {
    ENGINE_TYPE(Velocity, RxECS::Core::EntityComponent<>)
};
class Frozen final : public EntityComponent<Frozen> {
    ENGINE_TYPE(Frozen, RxECS::Core::EntityComponent<>)
};

// Any entity at all.
class SAll final : public OnEntitySystem {
    ENGINE_TYPE(SAll, RxECS::Core::OnEntitySystem)

protected:
    void DeclareAttributes(SystemAttributes& a) const override { a.SystemTags("Everything"); }
    void OnEntityRegistered(Entity& e) override { Note("SAll+ " + NameOf(e)); }
    void OnEntityUnregistered(Entity& e) override { Note("SAll- " + NameOf(e)); }
};

// Moving entities that are not frozen; its preparation waits for `gate` when one is set.
class SMove final : public OnEntitySystem {
    ENGINE_TYPE(SMove, RxECS::Core::OnEntitySystem)

public:
    inline static rx::Subject<rx::Unit>* gate = nullptr;
    int updates = 0;
    using OnEntitySystem::AffectedEntities;

protected:
    void DeclareAttributes(SystemAttributes& a) const override {
        a.OnEntitiesWithComponents<Position>()
            .OnEntitiesWithComponents<Velocity, Position>()
            .OnEntitiesWithoutComponents<Frozen>()
            .SystemTags("Move", "Gameplay")
            .SystemTags("Move")
            .SystemExecutionOrder(70);
    }
    rx::Task<> OnSystemEnable() override {
        Note("SMove enable");
        if (gate)
            co_await rx::FirstValue(*gate);
    }
    void OnSystemDisable() override { Note("SMove disable"); }
    void OnSystemUpdate() override { ++updates; }
    void OnEntityRegistered(Entity& e) override {
        Note("SMove+ " + NameOf(e) + (AffectedEntities().Contains(&e) ? " affected" : ""));
    }
    void OnEntityUnregistered(Entity& e) override { Note("SMove- " + NameOf(e)); }
};

// The Position of every entity that has one enabled.
class SPositions final : public OnComponentSystem<Position> {
    ENGINE_TYPE(SPositions, RxECS::Core::OnEntitySystem)

public:
    using OnComponentSystem<Position>::AffectedComponents;

protected:
    void OnComponentRegistered(Position& p) override {
        Note("SPositions+ " + NameOf(p) + (AffectedComponents().Contains(&p) ? " held" : ""));
    }
    void OnComponentUnregistered(Position& p) override {
        Note("SPositions- " + NameOf(p) + (AffectedComponents().Contains(&p) ? " held" : ""));
    }
};

struct EntitiesTest : ::testing::Test {
    EntitiesTest() { g_journal = &journal; }
    ~EntitiesTest() override {
        g_journal = nullptr;
        SMove::gate = nullptr;
    }

    // An object with an entity and the given components (added before the entity, so its set-up maps them).
    template <class... Components>
    Entity& MakeEntity(const std::string& name) {
        engine::SceneObject& object = world.rt.CreateObject(name);
        (object.AddComponent<Components>(), ...);
        return object.AddComponent<Entity>();
    }
    template <class T>
    T& MakeSystem(const std::string& name = "Systems") {
        return world.rt.CreateObject(name).AddComponent<T>();
    }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
    std::vector<std::string> Errors() const { return world.Texts(engine::LogKind::Error); }

    std::vector<std::string> journal;
    coretest::World world;
};

}  // namespace entitiestest
