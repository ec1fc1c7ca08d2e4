// Cost of the entity library's two hot paths, 10,000 entities with three component types handed to five
// filtered systems, each measured through the late-update registration update that hands the entity to the
// systems:
//   BM_RegisterEntity     an entity (set up, unregistered, its components off) registers and its three
//                         components are enabled; the registration update at the end of the frame hands it to
//                         the three systems it suits
//   BM_ToggleComponent    one component disabled or enabled; the registration update after it moves the
//                         entity between systems (two leave and one takes it, or back)
// "per_*" is the time per entity or per toggle; "allocs_per_*" counts operator new calls in the measured
// part (a counting operator new below): 0 per toggle once the systems' sets have grown.
// For scale, BM_NewEntityWithItsObject brings up whole new entities (object activation, the components'
// creation, enable and first-frame steps, the registration update), and BM_EngineShareOfANewEntity does the
// same with plain engine components: the difference is the library's share.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <ostream>
#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "entities/Entity.h"
#include "entities/OnComponentSystem.h"
#include "entities/OnEntitySystem.h"

// The replaced operator new and delete below are malloc and free; GCC cannot see that the new-expressions it
// inlines them into are paired correctly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::size_t g_allocations = 0;  // operator new calls since the start (main thread only here)
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace RxECS::Core;

constexpr int kEntities = 10000;

class Position final : public EntityComponent<Position> {
    ENGINE_TYPE(Position, RxECS::Core::EntityComponent<>)
};
class Velocity final : public EntityComponent<Velocity> {
    ENGINE_TYPE(Velocity, RxECS::Core::EntityComponent<>)
};
class Health final : public EntityComponent<Health> {
    ENGINE_TYPE(Health, RxECS::Core::EntityComponent<>)
};

// Five filters over the three types; each counts what it is told.
struct Counts {
    long registered = 0;
    long unregistered = 0;
};
class SMove final : public OnEntitySystem {
    ENGINE_TYPE(SMove, RxECS::Core::OnEntitySystem)

public:
    Counts counts;

protected:
    void DeclareAttributes(SystemAttributes& a) const override {
        a.OnEntitiesWithComponents<Position, Velocity>().SystemTags("Move");
    }
    void OnEntityRegistered(Entity&) override { ++counts.registered; }
    void OnEntityUnregistered(Entity&) override { ++counts.unregistered; }
};
class SStill final : public OnEntitySystem {
    ENGINE_TYPE(SStill, RxECS::Core::OnEntitySystem)

public:
    Counts counts;

protected:
    void DeclareAttributes(SystemAttributes& a) const override {
        a.OnEntitiesWithComponents<Position>().OnEntitiesWithoutComponents<Velocity>();
    }
    void OnEntityRegistered(Entity&) override { ++counts.registered; }
    void OnEntityUnregistered(Entity&) override { ++counts.unregistered; }
};
class SHealth final : public OnComponentSystem<Health> {
    ENGINE_TYPE(SHealth, RxECS::Core::OnEntitySystem)

public:
    Counts counts;

protected:
    void OnComponentRegistered(Health&) override { ++counts.registered; }
    void OnComponentUnregistered(Health&) override { ++counts.unregistered; }
};
class SLiving final : public OnEntitySystem {
    ENGINE_TYPE(SLiving, RxECS::Core::OnEntitySystem)

public:
    Counts counts;

protected:
    void DeclareAttributes(SystemAttributes& a) const override {
        a.OnEntitiesWithComponents<Health, Position, Velocity>();
    }
    void OnEntityRegistered(Entity&) override { ++counts.registered; }
    void OnEntityUnregistered(Entity&) override { ++counts.unregistered; }
};
class SDead final : public OnEntitySystem {
    ENGINE_TYPE(SDead, RxECS::Core::OnEntitySystem)

public:
    Counts counts;

protected:
    void DeclareAttributes(SystemAttributes& a) const override {
        a.OnEntitiesWithComponents<Position>().OnEntitiesWithoutComponents<Health>();
    }
    void OnEntityRegistered(Entity&) override { ++counts.registered; }
    void OnEntityUnregistered(Entity&) override { ++counts.unregistered; }
};

struct Bench {
    Bench() {
        rt.Step(1);
        auto& systems = rt.CreateObject("Systems");
        move = &systems.AddComponent<SMove>();
        still = &systems.AddComponent<SStill>();
        health = &systems.AddComponent<SHealth>();
        living = &systems.AddComponent<SLiving>();
        dead = &systems.AddComponent<SDead>();
        rt.Step(1);
    }
    // Objects with the three components and an entity, inactive (nothing has run on them yet).
    std::vector<engine::SceneObject*> MakeInactive() {
        std::vector<engine::SceneObject*> objects;
        objects.reserve(kEntities);
        for (int i = 0; i < kEntities; ++i)
            objects.push_back(&MakeEntity(false));
        return objects;
    }
    engine::SceneObject& MakeEntity(bool active) {
        auto& object = rt.CreateObject("Entity");
        object.SetActive(active);
        object.AddComponent<Position>();
        object.AddComponent<Velocity>();
        object.AddComponent<Health>();
        object.AddComponent<Entity>();
        return object;
    }
    long Handed() const {
        return move->counts.registered + still->counts.registered + health->counts.registered +
               living->counts.registered + dead->counts.registered;
    }

    // The systems destroyed at shutdown find the catalogue gone, as they should; that warning is not news
    // here.
    std::ostream quiet{nullptr};
    engine::HeadlessRuntime rt{engine::HeadlessOptions{.logOutput = &quiet}};
    SMove* move = nullptr;
    SStill* still = nullptr;
    SHealth* health = nullptr;
    SLiving* living = nullptr;
    SDead* dead = nullptr;
};

void Report(benchmark::State& state, const char* per, const char* allocsPer, double items,
            std::size_t allocs) {
    state.counters[per] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters[allocsPer] = static_cast<double>(allocs) / items;
}

// Entities that exist with their components (set up and started) but are not registered, with an empty
// enabled set: the state of an entity that was switched off with its components.
struct Parked {
    explicit Parked(Bench& bench) : bench(bench) {
        for (engine::SceneObject* object : bench.MakeInactive()) {
            object->SetActive(true);
            entities.push_back(object->GetComponent<Entity>());
        }
        bench.rt.Step(1);
        Park();
    }
    void Park() {
        for (Entity* entity : entities) {
            entity->DisableComponent<Position>();
            entity->DisableComponent<Velocity>();
            entity->DisableComponent<Health>();
        }
        bench.rt.Step(1);  // the registration update empties the enabled sets; the systems let go
        for (Entity* entity : entities)
            entity->SetEnabled(false);  // unregistered
    }
    Bench& bench;
    std::vector<Entity*> entities;
};

void BM_RegisterEntity(benchmark::State& state) {
    Bench bench;
    Parked parked(bench);
    std::size_t allocs = 0;
    double registrations = 0;
    for (auto _ : state) {
        const long handedBefore = bench.Handed();
        const std::size_t before = g_allocations;
        for (Entity* entity : parked.entities) {
            entity->SetEnabled(true);  // registered, with an empty enabled set: no system wants it yet
            entity->EnableComponent<Position>();
            entity->EnableComponent<Velocity>();
            entity->EnableComponent<Health>();
        }
        bench.rt.Step(1);  // the registration update hands it to SMove, SHealth and SLiving
        allocs += g_allocations - before;
        registrations += kEntities;
        state.PauseTiming();
        if (bench.Handed() - handedBefore != 3L * kEntities)
            state.SkipWithError("the entities were not handed to their systems");
        parked.Park();
        state.ResumeTiming();
    }
    Report(state, "per_entity", "allocs_per_entity", registrations, allocs);
}
BENCHMARK(BM_RegisterEntity)->Unit(benchmark::kMillisecond)->Iterations(50);

// For scale: a whole new entity, its object activated (creation and enable steps of its five components),
// their first frame and the registration update; and the same objects with plain engine components, which
// is the engine's share of it.
void BM_NewEntityWithItsObject(benchmark::State& state) {
    Bench bench;
    double entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::SceneObject*> objects = bench.MakeInactive();
        state.ResumeTiming();
        for (engine::SceneObject* object : objects)
            object->SetActive(true);
        bench.rt.Step(1);
        state.PauseTiming();
        entities += kEntities;
        for (engine::SceneObject* object : objects)
            bench.rt.DestroyImmediate(*object);
        state.ResumeTiming();
    }
    state.counters["per_entity"] =
        benchmark::Counter(entities, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NewEntityWithItsObject)->Unit(benchmark::kMillisecond)->Iterations(20);

class Plain final : public engine::Component {
    ENGINE_TYPE(Plain, engine::Component)
};
class PlainWithLateUpdate final : public engine::Component {
    ENGINE_TYPE(PlainWithLateUpdate, engine::Component)

public:
    void LateUpdate() override { ++updates; }
    long updates = 0;
};

void BM_EngineShareOfANewEntity(benchmark::State& state) {
    engine::HeadlessRuntime rt;
    rt.Step(1);
    double entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::SceneObject*> objects;
        for (int i = 0; i < kEntities; ++i) {
            auto& object = rt.CreateObject("Entity");
            object.SetActive(false);
            object.AddComponent<Plain>();
            object.AddComponent<Plain>();
            object.AddComponent<Plain>();
            object.AddComponent<PlainWithLateUpdate>();
            objects.push_back(&object);
        }
        state.ResumeTiming();
        for (engine::SceneObject* object : objects)
            object->SetActive(true);
        rt.Step(1);
        state.PauseTiming();
        entities += kEntities;
        for (engine::SceneObject* object : objects)
            rt.DestroyImmediate(*object);
        state.ResumeTiming();
    }
    state.counters["per_entity"] =
        benchmark::Counter(entities, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineShareOfANewEntity)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ToggleComponent(benchmark::State& state) {
    Bench bench;
    std::vector<Entity*> entities;
    for (engine::SceneObject* object : bench.MakeInactive()) {
        object->SetActive(true);
        entities.push_back(object->GetComponent<Entity>());
    }
    auto toggleAll = [&] {
        for (Entity* entity : entities)
            entity->DisableComponent<Velocity>();  // leaves SMove and SLiving, joins SStill
        bench.rt.Step(1);
        for (Entity* entity : entities)
            entity->EnableComponent<Velocity>();
        bench.rt.Step(1);
    };
    bench.rt.Step(1);
    toggleAll();  // warms the systems' pools
    toggleAll();
    const long handedBefore = bench.Handed();
    const std::size_t before = g_allocations;
    double toggles = 0;
    for (auto _ : state) {
        toggleAll();
        toggles += 2.0 * kEntities;
    }
    const std::size_t allocs = g_allocations - before;
    if (bench.Handed() - handedBefore != static_cast<long>(3 * toggles / 2))
        state.SkipWithError("the toggles did not reach the systems");
    Report(state, "per_toggle", "allocs_per_toggle", toggles, allocs);
}
BENCHMARK(BM_ToggleComponent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
