/*
 * Checks which lifecycle handlers a component receives, how often and in which order, as objects
 * are created, switched on and off, and destroyed. The recording components append
 * "<tag>.<handler>" to a journal held by the runtime, and each test compares the journal, read as
 * one line, with the expected sequence. Simple sequences are rows of a table; tests in which a
 * handler changes the tree in the middle of a walk stand on their own and use the recorder's hook,
 * which runs right after the entry is written.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Rec;
using enginetest::Ticker;

namespace {

// act gets a fresh runtime and does the whole scenario. The journal is read straight afterwards,
// before the runtime is destroyed, so teardown adds nothing to expected.
struct LifecycleCase {
    const char* name;
    std::function<void(HeadlessRuntime&)> act;
    const char* expected;
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, StepsRunInOrder) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    GetParam().act(rt);
    EXPECT_EQ(journal.Take(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddedToActiveObject",
     [](HeadlessRuntime& rt) {
         rt.CreateObject("A").AddComponent<Rec>("a");
         // The second frame shows that Start is not run again.
         rt.Step(2);
     },
     "a.Awake a.OnEnabled a.Start"},
    {"InactiveObjectRunsNothingUntilActivated",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         o.SetActive(false);
         o.AddComponent<Rec>("a");
         rt.Step();
         rt.Log().Log("--");
         // Awake and OnEnabled run inside this call. Start is missing from the expected text
         // because no frame follows.
         o.SetActive(true);
     },
     "a.Awake a.OnEnabled"},
    {"DisabledComponentGetsCreationStepOnly",
     [](HeadlessRuntime& rt) {
         // Built dormant so that the components can be disabled before anything runs. On an active
         // object AddComponent would call Awake and OnEnabled at once.
         auto tree = rt.CreateDormant("A");
         tree->AddComponent<Rec>("a").SetEnabled(false);
         Rec& b = tree->AddComponent<Rec>("b");
         b.SetEnabled(false);
         rt.ActiveScene().AddRoot(std::move(tree));
         rt.Step();
         // OnEnabled follows at once and Start in the next frame. Component a stays disabled and
         // gets nothing beyond Awake.
         b.SetEnabled(true);
         rt.Step();
     },
     "a.Awake b.Awake b.OnEnabled b.Start"},
    {"SubtreeActivationRunsAllCreationStepsFirst",
     [](HeadlessRuntime& rt) {
         auto tree = rt.CreateDormant("P");
         tree->AddComponent<Rec>("p");
         auto child = rt.CreateDormant("C");
         child->AddComponent<Rec>("c1");
         child->AddComponent<Rec>("c2");
         tree->AddChild(std::move(child));
         // The whole subtree is awake before the first OnEnabled, so an OnEnabled handler can
         // count on every component in it being set up. Within each pass parents come before
         // children.
         rt.ActiveScene().AddRoot(std::move(tree));
     },
     "p.Awake c1.Awake c2.Awake p.OnEnabled c1.OnEnabled c2.OnEnabled"},
    {"InactiveParentThenActivated",
     [](HeadlessRuntime& rt) {
         auto& p = rt.CreateObject("P");
         p.SetActive(false);
         auto& c = rt.CreateObject("C", &p);
         c.AddComponent<Rec>("c");
         // Added after the child's component but awakened before it: activation follows the tree,
         // not the order of adding.
         p.AddComponent<Rec>("p");
         p.SetActive(true);
     },
     "p.Awake c.Awake p.OnEnabled c.OnEnabled"},
    {"InactiveChildStaysDormantWhenParentActivates",
     [](HeadlessRuntime& rt) {
         auto tree = rt.CreateDormant("P");
         tree->AddComponent<Rec>("p");
         auto child = rt.CreateDormant("C");
         // Inactive in its own right, so the parent's activation passes it over, Awake included.
         child->SetActive(false);
         child->AddComponent<Rec>("c");
         tree->AddChild(std::move(child));
         rt.ActiveScene().AddRoot(std::move(tree));
     },
     "p.Awake p.OnEnabled"},
    {"DestroyImmediateBeforeStart",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         o.AddComponent<Rec>("a");
         // No frame has run, so Start is skipped, but the disable and destroy handlers still pair
         // up with the enable and Awake that did run.
         rt.DestroyImmediate(o);
         rt.Step();
     },
     "a.Awake a.OnEnabled a.OnDisabled a.OnDestroyed"},
    {"DestroyAfterStart",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         o.AddComponent<Rec>("a");
         rt.Step();
         rt.Destroy(o);
         rt.Step();
     },
     "a.Awake a.OnEnabled a.Start a.OnDisabled a.OnDestroyed"},
    {"NeverActiveObjectHasNoDestructionStep",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         o.SetActive(false);
         o.AddComponent<Rec>("a");
         // OnDestroyed is the counterpart of Awake. This component never woke, so the journal
         // stays empty.
         rt.Destroy(o);
         rt.Step();
     },
     ""},
    {"SingleComponentDestroy",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         o.AddComponent<Rec>("a");
         Rec& b = o.AddComponent<Rec>("b");
         rt.Step();
         rt.Destroy(b);
         rt.Step();
         // Two components were added and one is gone, so the second of the two counted is one the
         // object has without the test adding it.
         EXPECT_EQ(o.Components().size(), 2u);
     },
     "a.Awake a.OnEnabled b.Awake b.OnEnabled a.Start b.Start b.OnDisabled b.OnDestroyed"},
    {"DisabledThenDestroyedSkipsSecondDisable",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         // The object is active, so OnEnabled has already run when this disables it. Destruction
         // then goes straight to OnDestroyed.
         o.AddComponent<Rec>("a").SetEnabled(false);
         rt.DestroyImmediate(o);
     },
     "a.Awake a.OnEnabled a.OnDisabled a.OnDestroyed"},
    {"DisableBeforeStartDefersStartToNextEnable",
     [](HeadlessRuntime& rt) {
         auto& o = rt.CreateObject("A");
         Rec& a = o.AddComponent<Rec>("a");
         a.SetEnabled(false);
         // This frame passes while the component is disabled, so Start stays owed until the first
         // frame after it is enabled again.
         rt.Step();
         a.SetEnabled(true);
         rt.Step();
     },
     "a.Awake a.OnEnabled a.OnDisabled a.OnEnabled a.Start"},
};

// The names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, DeactivationHonoursChangesMadeByEarlierHandlers) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    auto& p = rt.CreateObject("P");
    Rec& a = p.AddComponent<Rec>("a");
    Rec& b = p.AddComponent<Rec>("b");
    auto& c = rt.CreateObject("C", &p);
    c.AddComponent<Rec>("x");
    rt.Step();
    journal.Take();
    a.hook = [&](Rec&, std::string_view step) {
        if (step == "OnDisabled") {
            b.SetEnabled(false);  // a sibling later in the walk
            c.SetActive(false);   // a child later in the walk
        }
    };
    p.SetActive(false);
    // The changes made in the hook take effect at once, and the walk then finds b and the child
    // already off, so each OnDisabled appears once.
    EXPECT_EQ(journal.Take(), "a.OnDisabled b.OnDisabled x.OnDisabled");
    a.hook = nullptr;
    p.SetActive(true);
    // b and the child were switched off in their own right, which reactivating the parent does not
    // undo.
    EXPECT_EQ(journal.Take(), "a.OnEnabled");
}

TEST(Lifecycle, ActivationHonoursChangesMadeByEarlierHandlers) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    auto tree = rt.CreateDormant("P");
    Rec& a = tree->AddComponent<Rec>("a");
    Rec& b = tree->AddComponent<Rec>("b");
    auto child = rt.CreateDormant("C");
    child->AddComponent<Rec>("x");
    SceneObject& c = tree->AddChild(std::move(child));
    a.hook = [&](Rec&, std::string_view step) {
        if (step == "Awake")
            b.SetEnabled(false);
        if (step == "OnEnabled")
            c.SetActive(false);
    };
    rt.ActiveScene().AddRoot(std::move(tree));
    // b is disabled during the Awake pass, which it still completes, but it is left out of the
    // enable pass. The child goes inactive after its Awake and before its turn to be enabled, so x
    // gets no OnEnabled either.
    EXPECT_EQ(journal.Take(), "a.Awake b.Awake x.Awake a.OnEnabled");
}

TEST(Lifecycle, StartRunsBeforeFirstFixedStepAndUpdate) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    rt.CreateObject("A").AddComponent<Ticker>("t");
    rt.Step(1, 0.05);  // two fixed steps in the first frame
    EXPECT_EQ(journal.Take(), "t.Awake t.OnEnabled t.Start t.Fixed t.Fixed t.Update t.Late");
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    auto& o = rt.CreateObject("A");
    Ticker& t = o.AddComponent<Ticker>("t");
    rt.Step(1, 0.005);
    journal.Take();
    t.hook = [&](Rec& self, std::string_view step) {
        if (step == "Update") {
            self.hook = nullptr;
            o.AddComponent<Ticker>("n");
        }
    };
    rt.Step(1, 0.005);  // game time 0.01: no fixed step due
    // The new component's Awake and OnEnabled run inside the Update that adds it, but its own
    // Update and LateUpdate wait for the next frame.
    EXPECT_EQ(journal.Take(), "t.Update n.Awake n.OnEnabled t.Late");
    rt.Step(1, 0.01);  // 0.02: one fixed step, which starts the new component first
    EXPECT_EQ(journal.Take(), "n.Start t.Fixed n.Fixed t.Update n.Update t.Late n.Late");
}

TEST(Lifecycle, DeferredDestructionKeepsWorkingUntilEndOfFrame) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    auto& o = rt.CreateObject("A");
    Ticker& t = o.AddComponent<Ticker>("t");
    Handle<Ticker> handle(t);
    Handle<SceneObject> objectHandle(o);
    rt.Step(1, 0.005);
    journal.Take();
    t.hook = [&](Rec& self, std::string_view step) {
        // Only marks the object: LateUpdate still runs in this frame, and the disable and destroy
        // handlers follow at its end. After that both handles read as empty and the update list no
        // longer holds the component.
        if (step == "Update")
            self.GetRuntime().Destroy(self.GetObject());
    };
    rt.Step(1, 0.005);
    EXPECT_EQ(journal.Take(), "t.Update t.Late t.OnDisabled t.OnDestroyed");
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(rt.UpdateListSize(), 0u);
}

TEST(Lifecycle, OnlyComponentsWithPerFrameHandlersAreListed) {
    HeadlessRuntime rt;
    auto& o = rt.CreateObject("A");
    o.AddComponent<Rec>("plain");
    rt.Step();
    EXPECT_EQ(rt.UpdateListSize(), 0u);
    o.AddComponent<Ticker>("ticking");
    rt.Step();
    EXPECT_EQ(rt.UpdateListSize(), 1u);
    // The phase mask reflects the per-frame handlers a type overrides. A type with none has mask 0
    // and costs nothing per frame.
    EXPECT_EQ(Rec::StaticType().Phases(), 0u);
    EXPECT_EQ(Ticker::StaticType().Phases(), kPhaseUpdate | kPhaseFixedUpdate | kPhaseLateUpdate);
}

TEST(Lifecycle, ExecutionOrderIsCreationOrder) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    auto& a = rt.CreateObject("A");
    Ticker& first = a.AddComponent<Ticker>("1");
    rt.CreateObject("B").AddComponent<Ticker>("2");
    a.AddComponent<Ticker>("3");
    rt.Step(1, 0.005);
    journal.Take();
    first.SetEnabled(false);
    first.SetEnabled(true);  // re-enabling keeps its place
    journal.Take();
    rt.Step(1, 0.005);
    // Order goes by when the component was created, not by object: 3 shares object A with 1 but
    // still runs after 2 on object B.
    EXPECT_EQ(journal.Take(), "1.Update 2.Update 3.Update 1.Late 2.Late 3.Late");
}

// Awake throws without a journal entry, while Update records itself first, so the journal shows
// that the call was made even though it failed.
class Thrower : public Rec {
    ENGINE_TYPE(Thrower, Rec)

public:
    using Rec::Rec;
    void Awake() override { throw std::runtime_error("awake failed"); }
    void Update() override {
        Note("Update");
        throw std::logic_error("update failed");
    }
};

TEST(Lifecycle, ExceptionsAreCaughtPerCallAndLoggedWithContext) {
    std::ostringstream diagnostics, log;
    HeadlessOptions options;
    options.diagnosticsOutput = &diagnostics;
    options.logOutput = &log;
    HeadlessRuntime rt(options);
    Journal& journal = *rt.Holder<Journal>();
    std::vector<std::string> exceptions;
    rt.Log().Subscribe([&](const LogMessage& m) {
        if (m.kind == LogKind::Exception)
            exceptions.push_back(std::string(m.text) + " @" +
                                 std::string(m.context ? m.context->Name() : ""));
    });
    auto& o = rt.CreateObject("Bad");
    o.AddComponent<Thrower>("x");  // Awake throws: enable still runs
    o.AddComponent<Ticker>("y");
    rt.Step(2, 0.005);
    // A component that throws stays enabled and is updated again in the second frame, and y's
    // handlers run as usual after each failure. Two frames of 0.005 s reach no fixed step, so y
    // records none.
    EXPECT_EQ(
        journal.Take(),
        "x.OnEnabled y.Awake y.OnEnabled x.Start y.Start x.Update y.Update y.Late x.Update y.Update y.Late");
    // One from Awake and one from each of the two updates; repeated failures are not merged.
    ASSERT_EQ(exceptions.size(), 3u);
    EXPECT_EQ(exceptions[0], "std::runtime_error: awake failed @Bad");
    EXPECT_EQ(exceptions[1], "std::logic_error: update failed @Bad");
    EXPECT_NE(diagnostics.str().find("update failed"), std::string::npos);
}

}  // namespace
