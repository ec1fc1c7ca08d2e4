// The scene helpers: tree operations, component timers, clips by index and the small single-purpose
// components.
#include <gtest/gtest.h>

#include "core/OrvelLog.h"
#include "engine/animation/Animation.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiContentTypes.h"
#include "gameplay/GameplayContentTypes.h"
#include "gameplay/helpers/AnimationExtensions.h"
#include "gameplay/helpers/BehaviourExtensions.h"
#include "gameplay/helpers/Clickable.h"
#include "gameplay/helpers/DespawnAfterPlay.h"
#include "gameplay/helpers/LookAtCamera.h"
#include "gameplay/helpers/ParticleLifeTime.h"
#include "gameplay/helpers/SceneObjectExtensions.h"

namespace {

using namespace engine;
namespace SX = SceneObjectExtensions;

class SceneHelpersTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the runtime outlives the error list and the log
    // subscription.
    HeadlessRuntime rt;
    std::vector<std::string> errors;
    rx::Disposable logSubscription;

    void SetUp() override {
        // The gate is static state shared by the whole process, so TearDown closes it again for
        // whatever test runs next.
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        RegisterEngineContentTypes(rt);
        RegisterPoolContentTypes(rt);
        render::RegisterRenderContentTypes(rt);
        ui::RegisterUiContentTypes(rt);
        Orvel::Wobblecrash::RegisterGameplayContentTypes(rt);
        // The callback writes into this fixture through the captured pointer, which is why
        // TearDown disposes the subscription while the list still exists. Only errors are kept; a
        // test that expects none can check that the list is empty.
        logSubscription = rt.Log().Subscribe([this](const LogMessage& m) {
            if (m.kind == LogKind::Error)
                errors.emplace_back(m.text);
        });
    }
    void TearDown() override {
        logSubscription.Dispose();
        Orvel::Utils::OrvelLog::SetGateOpen(false);
    }
};

// An empty component: it gives the lookups something to find and the timers something to run on,
// without behaviour of its own.
class Host : public Component {
    ENGINE_TYPE(Host, Component)
};

TEST_F(SceneHelpersTest, FullHierarchyNameJoinsTheAncestorsFromTheRoot) {
    SceneObject& a = rt.CreateObject("A");
    SceneObject& b = rt.CreateObject("B", &a);
    SceneObject& c = rt.CreateObject("C", &b);
    EXPECT_EQ(SX::GetFullHierarchyName(&a.GetTransform(), "/"), "A");
    EXPECT_EQ(SX::GetFullHierarchyName(&b.GetTransform(), "/"), "A/B");
    EXPECT_EQ(SX::GetFullHierarchyName(&c.GetTransform(), " > "), "A > B > C");
    // A null transform gives no value at all, not an empty string, and logs exactly one error. The
    // text is compared letter for letter, so the helper's message and this line must change
    // together.
    EXPECT_EQ(SX::GetFullHierarchyName(nullptr, "/"), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Target transrom is null");
}

TEST_F(SceneHelpersTest, RemoveAllChildrenDetachesAtOnceFromTheLastAndDestroysAtTheEndOfTheFrame) {
    SceneObject& parent = rt.CreateObject("Parent");
    // Handles are used because they turn false once their object is destroyed; a raw pointer could
    // not be tested after the step below.
    std::vector<Handle<SceneObject>> children;
    for (const char* name : {"Keep", "Drop1", "Drop2"})
        children.emplace_back(&rt.CreateObject(name, &parent));
    std::vector<std::string> visited;
    // A null predicate accepts each child. The walk goes from the last child to the first, so an
    // action that detaches the current child does not shift the ones still to be visited.
    SX::GetChildren(&parent.GetTransform(), nullptr,
                    [&](SceneObject& child) { visited.emplace_back(child.Name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"Drop2", "Drop1", "Keep"}));

    // Of the three children only Keep fails the predicate, so the count drops from 3 to 1 before
    // any frame has passed.
    SX::RemoveAllChildren(parent.GetTransform(),
                          [](SceneObject& child) { return child.Name().starts_with("Drop"); });
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(children[1]->Parent(), nullptr) << "detached inside the call";
    // Without a predicate the remaining child goes too. It leaves the parent at once, but its
    // handle stays valid until the step below finishes the frame.
    SX::RemoveAllChildren(parent.GetTransform());
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_TRUE(children[0]) << "destroyed at the end of the frame";
    rt.Step();
    for (const auto& child : children)
        EXPECT_FALSE(child);
}

TEST_F(SceneHelpersTest, TypedGetChildrenSkipsChildrenWithoutTheComponentOrFailingThePredicate) {
    SceneObject& parent = rt.CreateObject("Parent");
    rt.CreateObject("NoHost", &parent);
    rt.CreateObject("Host1", &parent).AddComponent<Host>();
    rt.CreateObject("Host2", &parent).AddComponent<Host>();
    std::vector<std::string> visited;
    // NoHost drops out for lack of the component and Host2 through the predicate, which leaves
    // Host1. The predicate receives the component, not the object, so it is not run for a child
    // without one.
    SX::GetChildren<Host>(
        &parent.GetTransform(), [](Host& h) { return h.GetObject().Name() != "Host2"; },
        [&](Host& h) { visited.emplace_back(h.GetObject().Name()); });
    EXPECT_EQ(visited, std::vector<std::string>{"Host1"});
    // With a null parent the action must not run at all; ADD_FAILURE fails the test if it does.
    SX::GetChildren<Host>(nullptr, nullptr, [&](Host&) { ADD_FAILURE(); });
}

TEST_F(SceneHelpersTest, InstantiateInParentActivatesResetsThePoseAndKeepsOffsetsWhenAsked) {
    // The source is inactive and has an unusual position and scale, so the copy can only pass if
    // the helper activates it and resets the pose itself.
    auto source = rt.CreateDormant<ui::RectTransform>("Card");
    source->SetActive(false);
    source->GetTransform().SetLocalPosition({5, 6, 7});
    source->GetTransform().SetLocalScale({3, 3, 3});
    auto* sourceRect = ui::RectOf(*source);
    sourceRect->SetAnchors({0, 0}, {1, 1});
    sourceRect->SetOffsetMin({10, 20});
    sourceRect->SetOffsetMax({-30, -40});
    SceneObject& list = rt.CreateObject<ui::RectTransform>("List");
    ui::RectOf(list)->SetSizeDelta({500, 500});

    // The last argument asks for the source's rectangle offsets to survive the pose reset. The
    // parent has a size of its own, so the offsets are checked under a real layout rectangle.
    SceneObject& copy = SX::InstantiateInParent(*source, list, true);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(copy.Parent(), &list);
    EXPECT_EQ(copy.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(ui::RectOf(copy)->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(ui::RectOf(copy)->OffsetMax(), (Vec2{-30, -40}));

    // This call goes through the overload that takes a transform as parent. Without keeping
    // offsets, the source's position (5, 6, 7) must become zero.
    SceneObject& plain = SX::InstantiateInParent(*source, list.GetTransform(), false);
    EXPECT_EQ(plain.GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(SceneHelpersTest, ComponentsInChildHierarchyComeOwnFirstThenDepthFirst) {
    SceneObject& root = rt.CreateObject("Root");
    auto& own = root.AddComponent<Host>();
    SceneObject& a = rt.CreateObject("A", &root);
    SceneObject& a1 = rt.CreateObject("A1", &a);
    auto& deep = a1.AddComponent<Host>();
    SceneObject& b = rt.CreateObject("B", &root);
    auto& late = b.AddComponent<Host>();
    // B is switched off to show that the hierarchy search below still returns its component, while
    // GetComponentInChildren finds it only when its flag is true.
    b.SetActive(false);
    // The root's own component comes first, then A's branch down to A1, then B. A breadth-first
    // walk would give the same three here only because A itself carries no Host.
    EXPECT_EQ(SX::GetComponentsInChildHierarchy<Host>(&root), (std::vector<Host*>{&own, &deep, &late}));
    EXPECT_TRUE(SX::GetComponentsInChildHierarchy<Host>(nullptr).empty());
    EXPECT_EQ(SX::GetComponentInChildren<Host>(b, false), nullptr);
    EXPECT_EQ(SX::GetComponentInChildren<Host>(b, true), &late);
    // The existing component is returned by address, so no second Host is added to the root.
    EXPECT_EQ(&SX::EnsureComponent<Host>(root), &own);
    EXPECT_FALSE(SX::GetActive(b));
    SceneObject& child = SX::CreateEmptyChild(a, "Empty");
    EXPECT_EQ(child.Parent(), &a);
}

TEST_F(SceneHelpersTest, ClearingMaterialsReleasesCopiesAndNeverSharedAssets) {
    SceneObject& body = rt.CreateObject("Body");
    auto& renderer = body.AddComponent<render::MeshRenderer>();
    // The first material is built directly and counts as a shared asset; the second comes from
    // MakeClone and counts as a copy. The clearing helpers treat the two differently, so both are
    // put on one renderer.
    auto asset = std::make_shared<const render::Material>("enemy_body", "Lit");
    auto copy = std::make_shared<const render::Material>(asset->MakeClone());
    renderer.SetSharedMaterials({asset, copy});
    // Asking for the material of slot 0 gives the renderer its own instance there, so the colour
    // change does not touch the shared asset.
    renderer.GetMaterial(0).SetColor("_Color", Color{1, 0, 0, 1});
    EXPECT_TRUE(renderer.HasInstance(0));

    // Dropping the instance makes slot 0 draw the shared asset again.
    SX::ClearMaterials(body);
    EXPECT_FALSE(renderer.HasInstance(0));
    EXPECT_EQ(renderer.DrawnMaterial(0), asset.get());
    // Now the shared slots are cleared: slot 1 held a clone and becomes empty, while slot 0 keeps
    // its asset. The test's own shared pointer keeps the clone alive, so it can still be examined
    // below.
    SX::ClearSharedMaterials(body);
    EXPECT_EQ(renderer.DrawnMaterial(0), asset.get()) << "a shared asset is never destroyed";
    EXPECT_EQ(renderer.DrawnMaterial(1), nullptr) << "the code-made copy is released";
    EXPECT_TRUE(SX::checkMaterialIsCloneOrInstance(copy.get()));
    EXPECT_FALSE(SX::checkMaterialIsCloneOrInstance(asset.get()));
    EXPECT_FALSE(SX::checkMaterialIsCloneOrInstance(nullptr));
    // A null renderer must be accepted without a crash; there is no result to check.
    SX::ClearRendererMaterials(nullptr, true);
}

// One run of the repeating timer: which clock it follows, how fast game time runs, and the frames
// at which a one second interval should call back. At 60 frames per second those are 60, 120 and
// 180 within the 200 frames stepped.
struct TimerCase {
    const char* name;
    bool ignoreTimeScale;
    double timeScale;
    std::vector<int> callFrames;
};

class BehaviourTimerTest : public SceneHelpersTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(BehaviourTimerTest, ARepeatableTimerKeepsItsPaceUntilStopped) {
    auto& host = rt.CreateObject("Host").AddComponent<Host>();
    rt.Time().SetTimeScale(GetParam().timeScale);
    std::vector<int> calls;
    // The counter lives outside the loops because the callback captures it by reference and
    // records the frame in which it fires.
    int frame = 0;
    auto handle = BehaviourExtensions::StartBehaviourTimer(&host, 1, true, GetParam().ignoreTimeScale,
                                                           [&] { calls.push_back(frame); });
    ASSERT_TRUE(handle);
    for (frame = 1; frame <= 200; ++frame)
        rt.Step();
    // This must be an assertion that stops the test, since the loop below indexes both lists by
    // the same count.
    ASSERT_EQ(calls.size(), GetParam().callFrames.size());
    // The tolerance of one frame does not grow with the call number, so lost time may not add up:
    // a timer that slipped one frame per call would fire at 61, 122 and 183, and the second call
    // would already fail.
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_NEAR(calls[i], GetParam().callFrames[i], 1) << "call " << i;
    // Stopping also empties the caller's handle. The loop below then carries on from frame 201 to
    // 300, past frame 240 where a fourth call would have come.
    BehaviourExtensions::StopBehaviourTimer(&host, handle);
    EXPECT_FALSE(handle);
    for (; frame <= 300; ++frame)
        rt.Step();
    EXPECT_EQ(calls.size(), GetParam().callFrames.size()) << "stopped";
}

// With a time scale of 0 a timer on game time never fires, while one that ignores the scale keeps
// the same pace as in the normal case.
INSTANTIATE_TEST_SUITE_P(Cases, BehaviourTimerTest,
                         ::testing::Values(TimerCase{"GameTime", false, 1, {60, 120, 180}},
                                           TimerCase{"GameTimePaused", false, 0, {}},
                                           TimerCase{"RealTimeWhilePaused", true, 0, {60, 120, 180}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneHelpersTest, AOneShotTimerCallsOnceAndDiesWithItsComponent) {
    auto& host = rt.CreateObject("Host").AddComponent<Host>();
    int calls = 0;
    BehaviourExtensions::StartBehaviourTimer(&host, 0.5f, [&] { ++calls; });
    // 100 steps are about 1.67 s, long enough for a 0.5 s timer to fire three times if it
    // repeated.
    rt.Step(100);
    EXPECT_EQ(calls, 1);
    BehaviourExtensions::StartBehaviourTimer(&host, 0.5f, true, [&] { ++calls; });
    // The host is destroyed before the new timer has had a single frame, so the count must stay at
    // 1. The reference to the host is dangling from here on and must not be used.
    rt.DestroyImmediate(host.GetObject());
    rt.Step(100);
    EXPECT_EQ(calls, 1);
    // Without a component to run on, no timer starts and the returned handle is empty.
    EXPECT_FALSE(BehaviourExtensions::StartBehaviourTimer(nullptr, 1, [&] { ++calls; }));
}

TEST_F(SceneHelpersTest, ClipsByIndexFollowTheClipOrder) {
    SceneObject& object = rt.CreateObject("Animated");
    auto& animation = object.AddComponent<anim::Animation>();
    // Automatic play is off so that a clip runs only because PlayClipByIndex started it.
    animation.SetPlayAutomatically(false);
    EXPECT_EQ(AnimationExtensions::GetClipByIndex(animation, 0), nullptr) << "no states";
    for (const char* name : {"Open", "Close"}) {
        anim::AnimationClip clip;
        clip.name = name;
        animation.AddClip(clip);
    }
    // Indices follow the order of AddClip, so 1 is Close. An index below zero or past the last
    // clip gives null.
    ASSERT_NE(AnimationExtensions::GetClipByIndex(animation, 1), nullptr);
    EXPECT_EQ(AnimationExtensions::GetClipByIndex(animation, 1)->name, "Close");
    EXPECT_EQ(AnimationExtensions::GetClipByIndex(animation, -1), nullptr);
    EXPECT_EQ(AnimationExtensions::GetClipByIndex(animation, 2), nullptr);
    AnimationExtensions::PlayClipByIndex(animation, 1);
    EXPECT_TRUE(AnimationExtensions::IsPlayingByIndex(animation, 1));
    EXPECT_FALSE(AnimationExtensions::IsPlayingByIndex(animation, 0));
    // Even with StopAll, a missing index must leave the running clip alone: the lookup has to fail
    // before anything is stopped.
    AnimationExtensions::PlayClipByIndex(animation, 7, anim::PlayMode::StopAll);
    EXPECT_FALSE(AnimationExtensions::IsPlayingByIndex(animation, 7));
    EXPECT_TRUE(AnimationExtensions::IsPlayingByIndex(animation, 1)) << "a missing index plays nothing";
}

// --- pooled effects -----------------------------------------------------------------------------------

class PooledEffectsTest : public SceneHelpersTest {
protected:
    // Not owned here: the pool is a component of an object in the runtime's scene and is made anew
    // for each test.
    ObjectPool* pool = nullptr;

    // The base set-up must come first, because it registers the content types and subscribes to
    // the log before the pool is created.
    void SetUp() override {
        SceneHelpersTest::SetUp();
        pool = &rt.CreateObject("SpawnPool").AddComponent<ObjectPool>();
    }
    // Builds a template with one of the two ways back to the pool. Emission lasts 0.2 s and each
    // particle 0.3 s, so the last ones are gone after about 0.5 s; looping is off, otherwise the
    // effect would never finish playing. ParticleLifeTime instead waits for its own 0.5 s.
    std::unique_ptr<SceneObject> Effect(bool withLifeTime) {
        auto root = rt.CreateDormant("Effect");
        auto& ps = root->AddComponent<fx::ParticleSystem>();
        fx::ParticleSettings s;
        s.duration = 0.2f;
        s.looping = false;
        s.startLifetime = {0.3f, 0.3f};
        ps.SetSettings(s);
        if (withLifeTime)
            root->AddComponent<ParticleLifeTime>()._lifeTime = 0.5f;
        else
            root->AddComponent<DespawnAfterPlay>();
        return root;
    }
};

TEST_F(PooledEffectsTest, ParticleLifeTimeReturnsUnderThePoolAfterItsLifeTime) {
    pool->AddTemplate("Timed", Effect(true), 0);
    SceneObject& holder = rt.CreateObject("Holder");
    auto effect = pool->Spawn("Timed", {}, Quat::Identity(), &holder);
    ASSERT_TRUE(effect);
    // 25 steps are about 0.42 s, just short of the 0.5 s life time; the next 10 bring it to about
    // 0.58 s.
    rt.Step(25);
    EXPECT_TRUE(effect->ActiveSelf());
    rt.Step(10);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(effect->Parent(), &pool->GetObject()) << "re-parented under the pool";

    auto again = pool->Spawn("Timed", {}, Quat::Identity(), &holder);
    // The pool hands out the same object again, so a wait left over from an earlier use could act
    // on a later one.
    ASSERT_EQ(again, effect);
    rt.Step(10);
    pool->Despawn(*again);  // returned early by someone else: the pending wait ends without effect
    // Moving the object back under the holder makes a late return visible: if the old wait still
    // acted, the parent would become the pool. The 40 steps take it well past the 30 that the wait
    // needed.
    again->SetParent(&holder);
    rt.Step(40);
    EXPECT_EQ(again->Parent(), &holder);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PooledEffectsTest, DespawnAfterPlayReturnsWhereItIsOnceTheParticlesAreGone) {
    pool->AddTemplate("OneShot", Effect(false), 0);
    SceneObject& holder = rt.CreateObject("Holder");
    auto effect = pool->Spawn("OneShot", {}, Quat::Identity(), &holder);
    ASSERT_TRUE(effect);
    // At about 0.25 s emission has ended but particles are still alive, so the effect must stay
    // active. After 40 more steps, about 0.92 s in all, they are gone.
    rt.Step(15);
    EXPECT_TRUE(effect->ActiveSelf());
    rt.Step(40);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(effect->Parent(), &holder) << "no re-parenting";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// --- single-purpose components --------------------------------------------------------------------------

TEST_F(SceneHelpersTest, LookAtCameraFacesTheWayTheMainCameraLooks) {
    SceneObject& cameraObject = rt.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<render::Camera>();
    camera.SetMain(true);
    cameraObject.GetTransform().SetEulerAngles({20, 30, 0});
    SceneObject& bar = rt.CreateObject("HealthBar");
    bar.AddComponent<Orvel::HyperCasualTemplate::Components::LookAtCamera>();
    rt.Step();
    // The bar's forward must be parallel to the camera's, not aimed at the camera's position. Both
    // objects are left where they were created, so only the camera's rotation can explain the
    // result.
    const Vec3 forward = bar.GetTransform().Forward();
    const Vec3 expected = cameraObject.GetTransform().Forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4);
    EXPECT_NEAR(forward.y, expected.y, 1e-4);
    EXPECT_NEAR(forward.z, expected.z, 1e-4);
}

TEST_F(SceneHelpersTest, ClickableExecutesItsCommandOnAPointerClick) {
    SceneObject& object = rt.CreateObject<ui::RectTransform>("Clickable");
    auto& clickable = object.AddComponent<Orvel::HyperCasualTemplate::Components::Clickable>();
    int clicks = 0;
    auto sub = clickable.OnClick.Subscribe([&](rx::Unit) { ++clicks; });
    ui::PointerEventData data;
    // The handler is called through its interface, so no canvas, hit test or injected pointer is
    // involved.
    static_cast<ui::IPointerClickHandler&>(clickable).OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
    sub.Dispose();
}

}  // namespace
