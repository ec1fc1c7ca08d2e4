/*
 * Exercises object pools in a headless runtime: registration by name, lending and taking back
 * instances, preloading, and what happens when pooled objects are destroyed from outside. The
 * fixture builds a pool from templates that carry a step-counting component, so a test can tell a
 * reused instance from a new one by its counts. Errors from the log are collected, and refused
 * calls are checked by their number or text. Each instance is expected in its template's spawned
 * list or its despawned list, and in neither once it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/pool/Pools.h"

using engine::Handle;
using engine::ObjectPool;
using engine::Pools;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Counts its lifecycle steps.
class Steps : public engine::Component {
    ENGINE_TYPE(Steps, engine::Component)

public:
    int awake = 0, enabled = 0, disabled = 0;
    bool spawnedWhenEnabled = false;
    void Awake() override { ++awake; }
    // Asks the pool during the enable step itself, which shows whether the instance was listed as
    // spawned before it was activated. Each enable overwrites the answer; with no pool registered
    // under the name it is left as it was.
    void OnEnabled() override {
        ++enabled;
        if (auto* pool = Pools::Get(GetRuntime(), "SpawnPool"))
            spawnedWhenEnabled = pool->IsSpawned(GetObject());
    }
    void OnDisabled() override { ++disabled; }
};

class PoolTest : public ::testing::Test {
protected:
    engine::HeadlessRuntime rt;
    ObjectPool* pool = nullptr;
    std::vector<std::string> errors;
    rx::Disposable logSub;

    void SetUp() override {
        rt.Log().SetOutputEnabled(false);
        logSub = rt.Log().Subscribe([this](const engine::LogMessage& m) {
            if (m.kind == engine::LogKind::Error)
                errors.emplace_back(m.text);
        });
        engine::RegisterEngineContentTypes(rt);
        engine::RegisterPoolContentTypes(rt);
        // The templates carry Steps, so the type is registered before any test makes a pool from
        // them.
        rt.Holder<engine::ComponentTypes>()->Register<Steps>();
    }
    // Members are destroyed in reverse order, so errors goes before rt; the subscription ends here
    // so that messages from the runtime's teardown do not reach it.
    void TearDown() override { logSub.Dispose(); }

    // The caller owns the result and passes it on to AddTemplate.
    std::unique_ptr<SceneObject> MakeTemplate(const std::string& name) {
        auto root = rt.CreateDormant(name);
        root->AddComponent<Steps>();
        return root;
    }

    // A pool object with two templates, as a scene would author it (templates set before its creation step).
    ObjectPool& MakePool(int ballPreload = 0) {
        // A dormant object has not run its creation step, so the templates can be added first.
        // AddRoot then takes ownership and runs that step, which registers the pool and preloads.
        // The reference p stays good, because only the owning pointer moves, not the object.
        auto dormant = rt.CreateDormant("SpawnPool");
        auto& p = dormant->AddComponent<ObjectPool>();
        p.AddTemplate("Ball", MakeTemplate("Ball"), ballPreload);
        p.AddTemplate("Fx", MakeTemplate("Fx"));
        rt.ActiveScene().AddRoot(std::move(dormant));
        pool = &p;
        return p;
    }
};

// Nothing is checked here: the handle must be alive and its object must have a Steps component.
Steps& StepsOf(const Handle<SceneObject>& h) {
    return *h->GetComponent<Steps>();
}

TEST_F(PoolTest, RegistersByNameInItsCreationStepAndUnregistersWhenDestroyed) {
    ObjectPool& p = MakePool();
    EXPECT_EQ(Pools::Get(rt, "SpawnPool"), &p);
    EXPECT_EQ(Pools::Get(rt, "GuiPool"), nullptr);

    // This component goes onto a live object, so its creation step runs at once and meets the
    // taken name.
    auto& second = rt.CreateObject("SpawnPool").AddComponent<ObjectPool>();  // same name: refused
    EXPECT_EQ(Pools::Get(rt, "SpawnPool"), &p);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"SpawnPool\" exists already"), std::string::npos);

    rt.DestroyImmediate(p.GetObject());
    EXPECT_EQ(Pools::Get(rt, "SpawnPool"), nullptr);
    rt.DestroyImmediate(second.GetObject());
    // Zero after both are gone: the first pool took its entry with it, and the refused one left
    // none behind.
    EXPECT_EQ(rt.Holder<Pools>()->Count(), 0u);
}

TEST_F(PoolTest, SpawnDespawnAndDespawnAllKeepThePerTemplateLists) {
    ObjectPool& p = MakePool();
    Handle<SceneObject> a = p.Spawn("Ball", {1, 2, 3}, Quat::Euler(0, 90, 0));
    Handle<SceneObject> b = p.Spawn("Ball", {4, 5, 6}, Quat::Identity());
    Handle<SceneObject> fx = p.Spawn("Fx", {}, Quat::Identity());
    ASSERT_TRUE(a && b && fx);
    EXPECT_EQ(a->Name(), "Ball");
    EXPECT_EQ(a->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_NEAR(Quat::Angle(a->GetTransform().Rotation(), Quat::Euler(0, 90, 0)), 0.f, 1e-3f);
    EXPECT_TRUE(a->ActiveInHierarchy());
    // True only if the pool lists the instance before it runs the enable step, so components can
    // rely on IsSpawned in OnEnabled.
    EXPECT_TRUE(StepsOf(a).spawnedWhenEnabled);
    EXPECT_EQ(p.Spawned("Ball").size(), 2u);
    EXPECT_TRUE(p.IsSpawned(*b));

    EXPECT_TRUE(p.Despawn(*a));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(p.IsSpawned(*a));
    EXPECT_EQ(p.Spawned("Ball").size(), 1u);
    ASSERT_EQ(p.Despawned("Ball").size(), 1u);
    EXPECT_FALSE(p.Despawn(*a));  // twice: refused
    EXPECT_FALSE(p.Despawn(rt.CreateObject("Stranger")));
    // One error for the second despawn of a and one for the object the pool does not know.
    EXPECT_EQ(errors.size(), 2u);

    p.DespawnAll();
    EXPECT_TRUE(p.Spawned("Ball").empty());
    EXPECT_TRUE(p.Spawned("Fx").empty());
    // Both balls are parked now: a from the single despawn above and b from DespawnAll.
    EXPECT_EQ(p.Despawned("Ball").size(), 2u);
    EXPECT_EQ(p.Despawned("Fx").size(), 1u);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(fx->ActiveSelf());
}

TEST_F(PoolTest, PreloadedInstancesRanTheirStepsOnceAndWaitInactive) {
    ObjectPool& p = MakePool(2);
    auto parked = p.Despawned("Ball");
    ASSERT_EQ(parked.size(), 2u);
    for (const auto& h : parked) {
        EXPECT_FALSE(h->ActiveSelf());
        EXPECT_EQ(h->Parent(), &p.GetObject());
        // Preloading runs an instance through a full cycle, awake, enabled, then disabled, so the
        // costs of the first activation are paid before it is lent.
        EXPECT_EQ(StepsOf(h).awake, 1);
        EXPECT_EQ(StepsOf(h).enabled, 1);
        EXPECT_EQ(StepsOf(h).disabled, 1);
    }
    // Copied out before Spawn changes the parked list; the last entry is the one parked most
    // recently.
    Handle<SceneObject> second = parked[1];
    // The most recently parked is lent first; spawning reactivates it (its enable step runs again).
    Handle<SceneObject> spawned = p.Spawn("Ball", {}, Quat::Identity());
    EXPECT_EQ(spawned, second);
    EXPECT_EQ(StepsOf(spawned).awake, 1);
    EXPECT_EQ(StepsOf(spawned).enabled, 2);
    EXPECT_TRUE(p.Spawned("Fx").empty());
}

TEST_F(PoolTest, SpawnParentIsThePoolUnlessGivenAndDespawnLeavesItAlone) {
    ObjectPool& p = MakePool();
    auto& level = rt.CreateObject("Level");
    level.GetTransform().SetPosition({10, 0, 0});
    Handle<SceneObject> own = p.Spawn("Ball", {1, 0, 0}, Quat::Identity());
    // The position passed to Spawn is in world space whatever the parent: under a level at x = 10,
    // world x 1 becomes local x 1 - 10 = -9.
    Handle<SceneObject> inLevel = p.Spawn("Ball", {1, 0, 0}, Quat::Identity(), &level);
    EXPECT_EQ(own->Parent(), &p.GetObject());
    EXPECT_EQ(inLevel->Parent(), &level);
    EXPECT_EQ(inLevel->GetTransform().Position(), Vec3(1, 0, 0));  // world position
    EXPECT_EQ(inLevel->GetTransform().LocalPosition(), Vec3(-9, 0, 0));

    p.Despawn(*inLevel);
    EXPECT_EQ(inLevel->Parent(), &level);
    // Reused: re-parented, placed, its scale back to the template's.
    inLevel->GetTransform().SetLocalScale({3, 3, 3});
    Handle<SceneObject> again = p.Spawn("Ball", {2, 0, 0}, Quat::Identity());
    // The only parked ball is the one from the level, so it has to be reused; what its last user
    // changed must not show.
    EXPECT_EQ(again, inLevel);
    EXPECT_EQ(again->Parent(), &p.GetObject());
    EXPECT_EQ(again->GetTransform().Position(), Vec3(2, 0, 0));
    EXPECT_EQ(again->GetTransform().LocalScale(), Vec3(1, 1, 1));
    // Enabled by the first spawn and again by this one, with the single despawn in between.
    EXPECT_EQ(StepsOf(again).enabled, 2);
    EXPECT_EQ(StepsOf(again).disabled, 1);
}

TEST_F(PoolTest, UnknownTemplateGivesNothingAndAnError) {
    ObjectPool& p = MakePool();
    auto stranger = rt.CreateDormant("Stranger");
    EXPECT_FALSE(p.Spawn("Nope", {}, Quat::Identity()));
    // The overload that takes a template object refuses one that was never added, just as the name
    // lookup does.
    EXPECT_FALSE(p.Spawn(*stranger, {}, Quat::Identity()));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Pool \"SpawnPool\" has no template \"Nope\"");
    // The list for an unknown name is simply empty.
    EXPECT_TRUE(p.Spawned("Nope").empty());
}

TEST_F(PoolTest, DestroyedInstancesLeaveTheListsAndAreNeverLentAgain) {
    ObjectPool& p = MakePool(1);
    auto& level = rt.CreateObject("Level");
    Handle<SceneObject> a = p.Spawn("Ball", {}, Quat::Identity(), &level);  // the preloaded one
    Handle<SceneObject> b = p.Spawn("Ball", {}, Quat::Identity(), &level);
    Handle<SceneObject> c = p.Spawn("Ball", {}, Quat::Identity());
    // The setup now has a lent and b parked, both under the level, and c lent under the pool, so
    // destroying the level hits both lists at once.
    p.Despawn(*b);

    rt.Destroy(level);  // deferred, but already gone for the pool
    // Only c is left; a has dropped out of the spawned list and b out of the parked one before the
    // deferred destruction is carried out.
    EXPECT_EQ(p.Spawned("Ball").size(), 1u);
    EXPECT_TRUE(p.Despawned("Ball").empty());
    Handle<SceneObject> d = p.Spawn("Ball", {}, Quat::Identity());
    // The parked b is on its way out, so a new instance is made instead of lending it.
    EXPECT_NE(d, b);
    // The step carries out the deferred destruction, and only then do the handles turn empty.
    rt.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    rt.DestroyImmediate(*c);
    EXPECT_EQ(p.Spawned("Ball").size(), 1u);
    EXPECT_TRUE(p.IsSpawned(*d));
    p.DespawnAll();
    // Only d is parked: c was destroyed directly, without a despawn, and must not come back.
    EXPECT_EQ(p.Despawned("Ball").size(), 1u);
}

TEST_F(PoolTest, TemplatesAddedAfterTheCreationStepPreloadAtOnce) {
    ObjectPool& p = MakePool();
    // The pool's creation step has already run, so AddTemplate itself has to make the two
    // instances.
    EXPECT_TRUE(p.AddTemplate("Late", MakeTemplate("Late"), 2));
    EXPECT_EQ(p.Despawned("Late").size(), 2u);
    EXPECT_FALSE(p.AddTemplate("Late", MakeTemplate("Late")));  // the name is taken
    EXPECT_FALSE(p.AddTemplate("", MakeTemplate("NoName")));
    // One error for the taken name and one for the empty name.
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
