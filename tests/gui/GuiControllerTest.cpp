// Controllers, their animations, the popup tweener, the gentle animation, the factory and the GUI pool.
#include "engine/animation/Animation.h"
#include "gui/GentleAnimation.h"
#include "gui/GuiPopupTweener.h"
#include "gui/pool/GuiPoolManager.h"
#include "gui/pool/IPoolable.h"
#include "reactive/Awaitables.h"
#include "reactive/Command.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

// Runs the GUI manager, pool and animations on the fixture's headless runtime. Time moves only
// through rt.Step, one sixtieth of a second a frame, so a duration is checked as a frame count: a
// quarter second is 15 frames. Most tests add a template to the pool, let the manager show it by
// type, then step and look at the controller. Calls checked without a Step in between must have
// taken effect at once.
class GuiControllerTest : public GuiFixture {};

// What a slow Init waits for: a runtime holder, so the controller reaches it without globals.
struct InitGate {
    rx::Command<> open;
};

// An Init that waits for the gate, then subscribes into its bag, as a screen waiting for a contract does.
class SlowInit : public GuiController {
    ENGINE_TYPE(SlowInit, GuiController)

public:
    static void DescribeFields(FieldTable<SlowInit>& f) { f.Base<GuiController>(); }
    // Counts the Inits that began, while resumed counts those that got past the wait. A gap
    // between the two is an Init that is still waiting or was cancelled.
    int started = 0;
    int resumed = 0;
    // Shows the test what Init left in the lifetime bag. The only Add comes after the wait, so a
    // size of 0 also means that no Init went on.
    std::size_t BagSize() { return LifetimeDisposables().Count(); }

protected:
    rx::Task<> Init() override {
        ++started;
        // The test fires the command of this same holder, which is how it decides when a waiting
        // Init may go on.
        auto& gate = GetRuntime().Holder<InitGate>()->open;
        // Init is suspended here until the gate fires. Disabling the controller in the meantime
        // must drop the rest of the method.
        co_await rx::FirstValue(gate);
        ++resumed;
        LifetimeDisposables().Add(gate.Subscribe([](rx::Unit) {}));
    }
};

TEST_F(GuiControllerTest, DisablingCancelsAnInitThatIsStillWaiting) {
    rt.Holder<ComponentTypes>()->Register<SlowInit>();
    // The count of 1 preloads an instance, which uses up the first enabling that skips Init. With
    // 0 the Show below would create a fresh instance and started would stay 0.
    pool->AddTemplate("SlowInit", ControllerTemplate<SlowInit>(AnimationType::None), 1);
    auto* screen = static_cast<SlowInit*>(manager->Show<SlowInit>(DisplayMode::Screen));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->started, 1);
    screen->GetObject().SetActive(false);
    // Fires the gate while the controller is disabled. An Init that was still subscribed would
    // resume now and also put a subscription into the bag.
    rt.Holder<InitGate>()->open.Execute();
    EXPECT_EQ(screen->resumed, 0) << "the Init of a disabled controller must not resume";
    EXPECT_EQ(screen->BagSize(), 0u);

    screen->GetObject().SetActive(true);
    EXPECT_EQ(screen->started, 2) << "the next enabling runs a fresh Init";
    // Only the second Init may answer this, so resumed goes from 0 to 1. A 2 would mean that the
    // cancelled one had come back.
    rt.Holder<InitGate>()->open.Execute();
    EXPECT_EQ(screen->resumed, 1);
    EXPECT_EQ(screen->BagSize(), 1u);
}

TEST_F(GuiControllerTest, InitRunsAtEveryEnablingButTheFirstOfAnInstance) {
    auto* preloaded = static_cast<RecordingController*>(manager->Show<ScreenA>(DisplayMode::Screen));
    EXPECT_EQ(preloaded->inits, 1) << "a preloaded instance was enabled once before its first show";

    // With a count of 0 nothing is preloaded, so the Spawn below has to create the instance and
    // enable it for the first time.
    pool->AddTemplate("Fresh", ControllerTemplate<ScreenB>(AnimationType::None), 0);
    auto spawned = pool->Spawn("Fresh", {}, Quat::Identity());
    auto* fresh = spawned->GetComponent<ScreenB>();
    EXPECT_EQ(fresh->inits, 0) << "the first enabling of a fresh instance skips Init";
    // Returning the object and spawning again enables the same instance a second time, so the old
    // pointer sees inits go from 0 to 1.
    pool->Despawn(*spawned);
    pool->Spawn("Fresh", {}, Quat::Identity());
    EXPECT_EQ(fresh->inits, 1);
}

TEST_F(GuiControllerTest, CrossFadeOpensInAQuarterSecondWithTheDefaults) {
    auto* screen = static_cast<GuiController*>(manager->Show<FadingScreen>(DisplayMode::Screen));
    EXPECT_FLOAT_EQ(screen->CanvasGroup().Alpha(), 0);
    // 14 frames are about 0.233 s, just short of the quarter second. The 3 more below make 17
    // frames, about 0.283 s, so the end is bracketed without relying on the exact frame.
    rt.Step(14);
    EXPECT_LT(screen->CanvasGroup().Alpha(), 1);
    EXPECT_FALSE(screen->IsDialogOpened());
    rt.Step(3);
    EXPECT_FLOAT_EQ(screen->CanvasGroup().Alpha(), 1);
    EXPECT_TRUE(screen->IsDialogOpened());
}

// A second type with its own template is needed so that two different fading controllers can be
// alive at once, one closing while the other waits.
class FadingScreenTwo : public RecordingController {
    ENGINE_TYPE(FadingScreenTwo, RecordingController)

public:
    static void DescribeFields(FieldTable<FadingScreenTwo>& f) { f.Base<RecordingController>(); }
};

// A screen replacing a fading one stays transparent until the old one has faded out in its quarter second,
// then fades in over its own: at no frame are both seen.
TEST_F(GuiControllerTest, ANewScreenFadesInOnlyAfterTheOldOneHasFadedOut) {
    rt.Holder<ComponentTypes>()->Register<FadingScreenTwo>();
    pool->AddTemplate("FadingScreenTwo", ControllerTemplate<FadingScreenTwo>(AnimationType::CrossFade), 1);
    auto* old = static_cast<GuiController*>(manager->Show<FadingScreen>(DisplayMode::Screen));
    // 20 frames are a third of a second, enough for the first screen to finish its own fade, so
    // the close below starts from a fully open screen.
    rt.Step(20);
    ASSERT_TRUE(old->IsDialogOpened());
    auto* next = static_cast<GuiController*>(manager->Show<FadingScreenTwo>(DisplayMode::Screen));
    EXPECT_NEAR(old->CloseTimeLeft(), 0.25f, 1e-4f);
    // -1 means "not yet". Each variable is set once, at the first frame where its condition holds,
    // and an event that does not come fails the lower bounds below.
    int oldGoneAt = -1, nextOpenAt = -1;
    for (int frame = 1; frame <= 40; ++frame) {
        rt.Step(1);
        // An inactive object is not drawn whatever its alpha is, so the old screen counts as seen
        // only while it is both active and not fully transparent.
        const bool oldSeen = old->GetObject().ActiveInHierarchy() && old->CanvasGroup().Alpha() > 0;
        const bool nextSeen = next->CanvasGroup().Alpha() > 0;
        EXPECT_FALSE(oldSeen && nextSeen) << "both screens drawn at frame " << frame;
        if (oldGoneAt < 0 && !oldSeen)
            oldGoneAt = frame;
        if (nextOpenAt < 0 && next->IsDialogOpened())
            nextOpenAt = frame;
    }
    // The close should take 0.25 * 60 = 15 frames. The bounds accept 13 to 17, which leaves room
    // for a frame or two of start and end delay.
    EXPECT_GT(oldGoneAt, 12) << "the old screen's close is no longer a quarter second";
    EXPECT_LE(oldGoneAt, 17);
    // The two fades add up: 15 frames out and 15 in make about 30. Fades that ran side by side
    // would have the new screen open at about 15.
    EXPECT_GT(nextOpenAt, 28) << "the new screen did not wait";
    EXPECT_LE(nextOpenAt, 36);
    EXPECT_FLOAT_EQ(next->CanvasGroup().Alpha(), 1);
    EXPECT_FLOAT_EQ(next->CloseTimeLeft(), 0) << "not closing";
}

TEST_F(GuiControllerTest, DisabledAnimationStaysOffForLaterShows) {
    auto* screen = static_cast<GuiController*>(manager->Show<FadingScreen>(DisplayMode::Screen));
    // The switch belongs to the instance. It matters for the later show because the pool hands the
    // same instance back, which the ASSERT_EQ below makes sure of.
    screen->DisableAnimation();
    manager->Close(screen, true);
    EXPECT_FALSE(screen->GetObject().ActiveSelf()) << "closed at once";
    auto* again = static_cast<GuiController*>(manager->Show<FadingScreen>(DisplayMode::Screen));
    ASSERT_EQ(again, screen);
    EXPECT_TRUE(again->IsDialogOpened()) << "opened at once";
}

TEST_F(GuiControllerTest, CloseImmediateBooksTheCloseOnce) {
    auto* screen = static_cast<GuiController*>(manager->Show<ScreenA>(DisplayMode::Screen));
    manager->Close(screen, true);
    // The first show and close leave their close handling behind on the instance, and this show
    // reuses that instance. Only then can a leftover handler be caught.
    auto* again = static_cast<GuiController*>(manager->Show<ScreenA>(DisplayMode::Screen));
    int removals = 0;
    // Added after the second show, so the count covers CloseImmediate alone. Additions count 0 and
    // removals 1.
    manager->OnGuiStackChanged().Add([&](GuiControllerBase*, bool added) { removals += added ? 0 : 1; });
    again->CloseImmediate();
    EXPECT_EQ(removals, 1) << "the OnClose left from the earlier animated close must not run again";
    EXPECT_TRUE(logs.end() == std::find_if(logs.begin(), logs.end(), [](const std::string& l) {
                    return l.find("not a spawned") != std::string::npos;
                }));
}

// One setup and its result: whether the middle of three elements is active, and the frame at which
// each animated element settles, in order.
struct PopupCase {
    bool secondActive;
    std::vector<int> settleFrames;
};

class PopupTweenerTest : public GuiFixture, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTweenerTest, ElementsSettleOneAfterAnotherAndRestartRestoresTheirScale) {
    SceneObject& root = rt.CreateObject("Popup");
    auto& tweener = root.AddComponent<GuiPopupTweener>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& e = rt.CreateObject("E" + std::to_string(i), &root);
        tweener.elements.emplace_back(&e);
    }
    // An inactive element takes no turn and reports no end, so the third one moves up into its
    // place.
    tweener.elements[1]->SetActive(GetParam().secondActive);
    int ended = 0;
    std::vector<int> frames;
    int frame = 0;
    // The lambda reads the outer frame variable by reference, so each ending is stored with the
    // frame the loop below has reached. The event comes once for each element that settles.
    tweener.EffectEnded.Add([&] {
        frames.push_back(frame);
        ++ended;
    });
    tweener.StartOpenTween();
    tweener.StartOpenTween();  // the first run completes at once; scales must not shrink further
    // Drops the endings that the second start forced out of the first run, so only the restarted
    // run is measured.
    frames.clear();
    ended = 0;
    // The opening scale is 0.3 of the element's own scale. Had the restart taken the already
    // shrunk value as its base, this would be 0.3 * 0.3 = 0.09.
    EXPECT_FLOAT_EQ(tweener.elements[0]->GetTransform().LocalScale().x, 0.3f);
    // Uses the frame variable declared above instead of a new one, because the handler records it.
    // 60 frames reach past the last expected ending at 54.
    for (frame = 1; frame <= 60; ++frame)
        rt.Step();
    ASSERT_EQ(frames.size(), GetParam().settleFrames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i], GetParam().settleFrames[i], 1) << "element " << i << " settles at frame/60 s";
    EXPECT_FLOAT_EQ(tweener.elements[2]->GetTransform().LocalScale().x, 1);
}

// Elements end 12 frames, or 0.2 s, apart, the first at 30 frames, or 0.5 s. With the middle one
// inactive the third ends at 42 instead of 54, so no gap is left for it.
INSTANTIATE_TEST_SUITE_P(Stagger, PopupTweenerTest,
                         ::testing::Values(PopupCase{true, {30, 42, 54}}, PopupCase{false, {30, 42}}));

TEST_F(GuiControllerTest, GentleAnimationStepsAOneSecondClipInThirtyFrames) {
    SceneObject& object = rt.CreateObject("Gentle");
    auto& animation = object.AddComponent<anim::Animation>();
    // Turned off before the clip is added, so the component does not start the clip itself and
    // only GentleAnimation moves it.
    animation.SetPlayAutomatically(false);
    anim::AnimationClip clip;
    clip.name = "open";
    clip.length = 1;
    animation.AddClip(clip);
    auto& gentle = object.AddComponent<Orvel::Utils::GentleAnimation>();
    int finished = 0;
    std::string finishedName;
    gentle.PlayClipByIndex(0, [&](const std::string& name) {
        ++finished;
        finishedName = name;
    });
    // The count is the last frame's index from zero: 30 frames run from 0 to 29.
    EXPECT_EQ(gentle.FramesCount(), 29);
    EXPECT_FALSE(animation.States()[0].enabled) << "the clip never plays on its own";
    // One clip frame takes two runtime frames, so 58 steps reach frame 29. The callback must wait
    // for the last two, at 60 steps or one second.
    rt.Step(58);
    EXPECT_EQ(gentle.CurrentFrame(), 29);
    EXPECT_EQ(finished, 0);
    rt.Step(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedName, "open");
    bool missing = false;
    // Only index 0 exists. The result is read without a Step, so the callback has to run inside
    // the call.
    gentle.PlayClipByIndex(5, [&](const std::string& name) { missing = name.empty(); });
    EXPECT_TRUE(missing) << "a missing clip finishes at once with no name";
}

// Encloses Nested so that its runtime type name carries the outer class, joined with a plus sign.
class Outer {
public:
    class Nested : public GuiController {
        ENGINE_NESTED_TYPE(Nested, Outer, GuiController)
    };
    ENGINE_INTERFACE(Outer)
};

TEST_F(GuiControllerTest, FactoryNamesTemplatesAfterTheSimpleTypeName) {
    // The tests above add their templates under the class name and show them by type, so this
    // mapping has to keep matching those names.
    EXPECT_EQ(GuiFactory::TemplateNameOf(GuiController::StaticType()), "GuiController");
    EXPECT_EQ(GuiFactory::TemplateNameOf(Outer::Nested::StaticType()), "Outer+Nested")
        << Outer::Nested::StaticType().FullName();
}

class Counter : public Component, public GuiPool::IPoolable {
    ENGINE_TYPE(Counter, Component, GuiPool::IPoolable)
public:
    int spawns = 0;
    int unspawns = 0;
    void OnSpawn() override { ++spawns; }
    void OnUnspawn() override { ++unspawns; }
};

TEST_F(GuiControllerTest, GuiPoolHandsOutTheLastReturnedCopyAndRefusesStrangers) {
    rt.Holder<ComponentTypes>()->Register<Counter>();
    auto prefab = rt.CreateDormant("Item");
    prefab->AddComponent<Counter>();
    auto& first = *GuiPool::GuiPoolManager::Spawn(rt, *prefab);
    auto& second = *GuiPool::GuiPoolManager::Spawn(rt, *prefab);
    EXPECT_NE(&first, &second);
    // The prefab is the key: this finds the same pool that served the two Spawn calls, hence the
    // spawned count of 2.
    auto& poolOf = GuiPool::GuiPoolManager::GetPool(rt, *prefab);
    EXPECT_EQ(poolOf.SpawnedCount(), 2u);
    poolOf.Unspawn(first);
    poolOf.Unspawn(second);
    // Copies come back last in, first out: first was returned before second, so second is handed
    // out again.
    EXPECT_EQ(GuiPool::GuiPoolManager::Spawn(rt, *prefab), &second);
    poolOf.Unspawn(second);
    logs.clear();
    // The copy is already free, so this return is refused with a log line. The free count stays at
    // 2; a 3 would mean that one copy could be handed out twice.
    poolOf.Unspawn(second);
    EXPECT_TRUE(Logged("Trying to unspawn object from another pool"));
    EXPECT_EQ(poolOf.FreeCount(), 2u);

    // The copy sits inactive in the pool here. The count of 1 comes from this call alone, so the
    // earlier Spawn did not notify the copy by itself.
    GuiPool::PoolableUtils::NotifySpawn(first);
    EXPECT_EQ(first.GetComponent<Counter>()->spawns, 1) << "inactive copies are notified too";

    SceneObject& stranger = rt.CreateObject("Stranger");
    // The handle turns false once its object is gone, which a plain pointer or reference could not
    // show. The Step lets the destruction take effect.
    Handle<SceneObject> strangerHandle(&stranger);
    GuiPool::GuiPoolManager::Unspawn(stranger);
    rt.Step();
    EXPECT_FALSE(strangerHandle) << "an object no pool made is destroyed";
}

}  // namespace
}  // namespace guitest
