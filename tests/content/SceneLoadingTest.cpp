/*
 * Drives asynchronous scene loading one frame at a time and checks progress, activation, unloading
 * and failure. A load builds a limited number of objects in each step, waits at 0.9 until
 * activation is allowed, and then wakes the whole scene in a single step. A load that fails still
 * completes and calls its callback, but never reports itself done.
 */
#include "ContentFixture.h"
#include "engine/content/SceneLoading.h"

using namespace contenttest;

namespace {
class Probe : public engine::Component {
    ENGINE_TYPE(Probe, engine::Component)
public:
    // Shared by all probes and written without a null check, so a test must set it before a scene
    // with probes is activated.
    static std::vector<std::string>* sink;
    void Awake() override { sink->push_back("awake " + std::string(Name())); }
    void OnEnabled() override { sink->push_back("enable " + std::string(Name())); }
};
std::vector<std::string>* Probe::sink = nullptr;

// Builds the JSON of a scene with count roots, each with one child, so 2 * count objects in all.
// The raw strings break off around the number: for i = 0 they join up as "name": "R0". Only the
// roots carry a Probe; the children log nothing.
std::string Roots(int count) {
    std::string roots;
    for (int i = 0; i < count; ++i)
        roots += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) +
                 R"(", "components": [{"type": "Probe"}], "children": [{"name": "C"}]})";
    return R"({"roots": [)" + roots + "]}";
}
}  // namespace

TEST(SceneLoading, HoldsAtNinetyPercentUntilAllowedThenActivatesAsOneScene) {
    ContentWorld w;
    std::vector<std::string> events;
    Probe::sink = &events;
    w.rt.Holder<engine::ComponentTypes>()->Register<Probe>();
    w.content.Write("scenes/index.json", R"({"scenes": ["Boot", "Game"]})");
    w.content.Write("scenes/Boot.json", R"({"roots": []})");
    w.content.Write("scenes/Game.json", Roots(3));  // 6 objects
    auto& scenes = engine::SceneLoading::Of(w.rt);
    scenes.SetObjectsPerFrame(4);
    // Scenes are numbered by their place in index.json, counting from 0, so 1 is "Game".
    auto op = scenes.LoadSceneAsync(1);
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->OnCompleted([&](engine::SceneLoadOperation& o) { completed = o.IsDone(); });
    EXPECT_EQ(op->Progress(), 0.f);
    w.rt.Step(1);
    // Four of the six objects are built in the first step, and building counts for nine tenths of
    // the progress: 0.9 * 4 / 6 = 0.6.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f * 4 / 6);
    w.rt.Step(5);
    EXPECT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    // The objects are all built by now, but none can be found in the runtime until the scene is
    // activated.
    EXPECT_EQ(w.rt.FindObject("R0"), nullptr);
    op->SetAllowSceneActivation(true);
    // Allowing activation only lifts the hold; the scene goes live in the next step.
    EXPECT_FALSE(op->IsDone());
    w.rt.Step(1);
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(&w.rt.ActiveScene(), op->GetScene());
    EXPECT_EQ(op->GetScene()->RootCount(), 3u);
    // Every root gets Awake before the first one gets OnEnabled, so code in OnEnabled can rely on
    // its sibling roots being awake.
    const std::vector<std::string> expected = {"awake R0",  "awake R1",  "awake R2",
                                               "enable R0", "enable R1", "enable R2"};
    EXPECT_EQ(events, expected);

    // Unloading destroys the roots at the end of the frame.
    EXPECT_TRUE(scenes.UnloadScene("Game"));
    EXPECT_NE(w.rt.FindObject("R0"), nullptr);
    w.rt.Step(1);
    EXPECT_EQ(w.rt.FindObject("R0"), nullptr);
    EXPECT_FALSE(scenes.UnloadScene("Game"));
    // events is about to go out of scope, and the static pointer would otherwise outlive it.
    Probe::sink = nullptr;
}

TEST(SceneLoading, AFailingSceneCompletesWithoutBeingDone) {
    ContentWorld w;
    w.content.Write("scenes/index.json", R"({"scenes": ["Broken"]})");
    w.content.Write("scenes/Broken.json", R"({"roots": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    auto& scenes = engine::SceneLoading::Of(w.rt);
    const std::string names[] = {"Broken", "Missing"};
    for (const std::string& name : names) {
        auto op = scenes.LoadSceneAsync(name);
        int calls = 0;
        // The sum tells the cases apart: exactly 1 means one call on a load that was not done. A
        // repeated call would give 2, and a call on a finished load at least 100.
        op->OnCompleted([&](engine::SceneLoadOperation& o) { calls += o.IsDone() ? 100 : 1; });
        w.rt.Step(2);
        EXPECT_TRUE(op->IsCompleted()) << name;
        EXPECT_FALSE(op->IsDone()) << name;
        EXPECT_EQ(calls, 1) << name;
        EXPECT_FALSE(op->Errors().empty()) << name;
    }
    EXPECT_NE(w.diagnostics.str().find("unknown component type \"Nope\""), std::string::npos);
    // Index 7 is past the one-entry list, which yields an operation that is not done instead of an
    // exception.
    EXPECT_FALSE(scenes.LoadSceneAsync(7)->IsDone());
    EXPECT_EQ(w.rt.FindObject("A"), nullptr);
}
