/*
 * Exercises the per-type pools that hold a runtime's components: where components sit, when their
 * slots come free, and whether the per-frame calls find the right handler. Each test builds its
 * own HeadlessRuntime, adds components through scene objects and reads the outcome from the pool's
 * counts, a tick counter or the journal that the recording components write to. Update runs when
 * the runtime steps, so ticks and journal are read after a Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Rec;
using enginetest::Ticker;

namespace {

class Counter final : public Component {
    ENGINE_TYPE(Counter, Component)

public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class FailsToConstruct final : public Component {
    ENGINE_TYPE(FailsToConstruct, Component)

public:
    FailsToConstruct() { throw std::runtime_error("no"); }
};

TEST(ComponentStorage, ComponentsOfOneTypeSitSideBySideAndFreedSlotsAreReused) {
    HeadlessRuntime rt;
    Counter* made[3];
    for (auto*& c : made)
        c = &rt.CreateObject("C").AddComponent<Counter>();
    const ComponentPool* pool = rt.ComponentStorage().Find<Counter>();
    ASSERT_NE(pool, nullptr);
    const auto stride = static_cast<std::ptrdiff_t>(pool->SlotStride());
    EXPECT_EQ(reinterpret_cast<char*>(made[1]) - reinterpret_cast<char*>(made[0]), stride);
    EXPECT_EQ(reinterpret_cast<char*>(made[2]) - reinterpret_cast<char*>(made[1]), stride);

    // Destroying and spawning in steady play reuses the slots without growing the pool.
    const std::size_t capacity = pool->Capacity();
    // Three times as many rounds as the pool has slots: with a capacity of 8 that is 24, so a slot
    // leaked in each round would force the pool to grow.
    for (int round = 0; round < 3 * static_cast<int>(capacity); ++round) {
        rt.Destroy(made[1]->GetObject());
        rt.Step();
        made[1] = &rt.CreateObject("C").AddComponent<Counter>();
    }
    EXPECT_EQ(pool->Capacity(), capacity);
    EXPECT_EQ(pool->LiveCount(), 3u);
    // The last object was made after the loop's final step, so this is its first frame and its
    // count is exactly 1.
    rt.Step();
    EXPECT_EQ(made[1]->ticks, 1);
}

TEST(ComponentStorage, AComponentWhoseConstructorThrowsLeavesNothingBehind) {
    HeadlessRuntime rt;
    auto& o = rt.CreateObject("A");
    EXPECT_THROW(o.AddComponent<FailsToConstruct>(), std::runtime_error);
    // The one left is what a bare object starts with; the next test counts 3 because it adds two
    // to that.
    EXPECT_EQ(o.Components().size(), 1u);
    EXPECT_EQ(rt.ComponentStorage().Find<FailsToConstruct>()->LiveCount(), 0u);
}

TEST(ComponentStorage, ADormantTreeMayOutliveItsRuntime) {
    std::unique_ptr<SceneObject> kept;
    {
        HeadlessRuntime rt;
        kept = rt.CreateDormant("Template");
        kept->AddComponent<Counter>();
        kept->AddComponent<Rec>("kept");
    }
    EXPECT_EQ(kept->Components().size(), 3u);
    kept.reset();  // frees the last slots of the orphaned pools (the sanitizers check the rest)
}

// Component behind another polymorphic base: the storage is the whole object, not the Component part.
struct Noisy {
    virtual ~Noisy() = default;
    virtual int Volume() const { return 3; }
};
class LateBase final : public Noisy, public Component {
    ENGINE_TYPE(LateBase, Component)

public:
    // Volume() is reached through the Noisy part, so the 3 added by a step shows that Update was
    // called on a correctly adjusted object.
    void Update() override { ticks += Volume(); }
    int ticks = 0;
};

// Handlers redeclared private, and a subclass without its own type declaration: each still gets the call
// its exact type makes.
class PrivateHandler final : public Rec {
    ENGINE_TYPE(PrivateHandler, Rec)

public:
    explicit PrivateHandler(std::string tag) : Rec(std::move(tag)) {}

private:
    void Update() override { Note("Update"); }
};
class Undeclared : public Ticker {
public:
    explicit Undeclared(std::string tag) : Ticker(std::move(tag)) {}
    void Update() override { Note("SubUpdate"); }
};

TEST(ComponentStorage, PerFrameCallsReachTheExactTypesHandlers) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    auto& o = rt.CreateObject("A");
    auto& late = o.AddComponent<LateBase>();
    o.AddComponent<PrivateHandler>("p");
    o.AddComponent<Undeclared>("u");
    rt.Step(1, 0.005);
    EXPECT_EQ(late.ticks, 3);
    // Each component wakes and is enabled before the next one does; Start and Update then go
    // through them in the order they were added. LateBase writes nothing to the journal.
    EXPECT_EQ(journal.Take(),
              "p.Awake p.OnEnabled u.Awake u.OnEnabled p.Start u.Start p.Update u.SubUpdate u.Late");
    // `late` dangles from here on. Take() has handed out the earlier entries, so the next one
    // shows a single frame, in which the two remaining components still get their calls.
    rt.DestroyImmediate(late);
    rt.Step(1, 0.005);
    EXPECT_EQ(journal.Take(), "p.Update u.SubUpdate u.Late");
}

}  // namespace
