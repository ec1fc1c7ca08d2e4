/*
 * Steps a headless runtime by chosen frame lengths and checks what one frame does: how many 0.02 s
 * fixed steps it runs, what the clocks read, and in which order components, scheduler slots and
 * modules are called. Small components and modules record what they see during the frame, and the
 * test compares the record afterwards. Input, posted work, screen changes and a window close are
 * queued between steps and take effect in a later step. Several tests run a short 0.005 s frame
 * first and empty the journal, so that creation and start calls don't mix with the frame under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Recorder.h"
#include "engine/core/EngineModule.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Ticker;

namespace {

// Reads the same clock from inside the fixed steps and from Update, since the runtime shows a
// different time and delta in each.
class FixedCounter : public Component {
    ENGINE_TYPE(FixedCounter, Component)

public:
    int steps = 0;
    std::vector<double> times;
    std::vector<double> deltas;
    // Negative until the first Update, a value the game clock does not reach.
    double updateTime = -1;
    void FixedUpdate() override {
        ++steps;
        times.push_back(GetRuntime().Time().GameTime());
        deltas.push_back(GetRuntime().Time().DeltaTime());
    }
    void Update() override { updateTime = GetRuntime().Time().GameTime(); }
};

// delta is the unscaled length of each frame in seconds. The last two fields are the total of
// fixed steps and the largest number run in a single frame.
struct StepCase {
    double delta;
    double timeScale;
    int frames;
    int expectedSteps;
    int expectedMaxPerFrame;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, CountPerFrame) {
    const StepCase& k = GetParam();
    HeadlessRuntime rt;
    rt.Time().SetTimeScale(k.timeScale);
    auto& counter = rt.CreateObject("A").AddComponent<FixedCounter>();
    int maxPerFrame = 0;
    for (int i = 0; i < k.frames; ++i) {
        // The counter only grows, so the difference across one frame is that frame's share of
        // steps.
        const int before = counter.steps;
        rt.Step(1, k.delta);
        maxPerFrame = std::max(maxPerFrame, counter.steps - before);
    }
    EXPECT_EQ(counter.steps, k.expectedSteps);
    EXPECT_EQ(maxPerFrame, k.expectedMaxPerFrame);
}

// Steps are due at multiples of 0.02 s of scaled time. Four frames of 0.05 s reach 2, 5, 7 and 10
// steps in total, so a frame runs at most 3. Frames of 1 s count as 1/3 s and reach 16, 33 and 50,
// at most 17. At scale 2, sixty frames cover 2 s and give 100 steps, at most 2 per frame.
INSTANTIATE_TEST_SUITE_P(Deltas, FixedSteps,
                         ::testing::Values(StepCase{1.0 / 60, 1, 60, 50, 1},  // one second of 60 Hz frames
                                           StepCase{0.02, 1, 10, 10, 1}, StepCase{0.05, 1, 4, 10, 3},
                                           StepCase{1.0, 1, 3, 50, 17},  // clamped to 1/3 s per frame
                                           StepCase{1.0 / 60, 0, 60, 0, 0},
                                           StepCase{1.0 / 60, 2, 60, 100, 2}));

TEST(Frame, FixedClockInsideFixedSteps) {
    HeadlessRuntime rt;
    auto& counter = rt.CreateObject("A").AddComponent<FixedCounter>();
    rt.Step(30, 1.0 / 60);
    ASSERT_EQ(counter.steps, 25);
    for (std::size_t i = 0; i < counter.times.size(); ++i) {
        // Within a step the clock shows the end of that step: the first reads 0.02, the 25th reads
        // 0.5. It doesn't depend on the length of the surrounding frame.
        EXPECT_DOUBLE_EQ(counter.times[i], 0.02 * static_cast<double>(i + 1));
        EXPECT_DOUBLE_EQ(counter.deltas[i], 0.02);
    }
    EXPECT_NEAR(counter.updateTime, 0.5, 1e-9);  // the frame clock outside the steps
    EXPECT_NEAR(rt.Time().DeltaTime(), 1.0 / 60, 1e-12);
}

TEST(Frame, ClocksAndTimeScale) {
    HeadlessRuntime rt;
    rt.Step(10, 0.1);
    rt.Time().SetTimeScale(0.5);
    rt.Step(10, 0.1);
    rt.Step(1, 2.0);  // a stall: clamped to 1/3 s for game and unscaled time, not for real time
    const GameClock& t = rt.Time();
    EXPECT_EQ(t.FrameCount(), 21);
    // Ten frames at full scale give 1.0, ten at half scale 0.5, and the clamped stall 0.5 x 1/3.
    // Unscaled time drops the scale (1 + 1 + 1/3), and real time also drops the clamp (1 + 1 + 2).
    EXPECT_NEAR(t.GameTime(), 1.0 + 0.5 + 0.5 / 3, 1e-9);
    EXPECT_NEAR(t.UnscaledTime(), 2.0 + 1.0 / 3, 1e-9);
    EXPECT_NEAR(t.RealTime(), 4.0, 1e-9);
    EXPECT_NEAR(t.DeltaTime(), 0.5 / 3, 1e-9);
    // Only bounds are checked: a single stall has to raise the smoothed delta above the usual 0.1
    // s without taking it all the way to 1/3 s.
    EXPECT_GT(t.SmoothDeltaTime(), 0.1);
    EXPECT_LT(t.SmoothDeltaTime(), 1.0 / 3);
    EXPECT_THROW(rt.Time().SetTimeScale(-1), std::invalid_argument);
}

TEST(Frame, FixedDriverRunsAreRepeatable) {
    auto run = [] {
        HeadlessRuntime rt;
        auto& counter = rt.CreateObject("A").AddComponent<FixedCounter>();
        // 0.013 does not divide 0.02, so steps fall unevenly over the frames. The results are
        // compared as exact doubles, so even a rounding difference between two runs fails.
        rt.Step(37, 0.013);
        return std::make_pair(counter.times, rt.Time().GameTime());
    };
    EXPECT_EQ(run(), run());
}

TEST(Frame, SchedulerSlotsRunAtTheirPhases) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    rt.CreateObject("A").AddComponent<Ticker>("t");
    // Takes the creation and start calls out of the way. At 0.005 s no fixed step is due, and the
    // next frame's 0.015 s completes exactly one.
    rt.Step(1, 0.005);
    journal.Take();
    auto& s = rt.Scheduler();
    const rx::Slot slots[] = {rx::Slot::FrameStart,
                              rx::Slot::FixedBeforeSimulation,
                              rx::Slot::FixedAfterSimulation,
                              rx::Slot::Update,
                              rx::Slot::Routines,
                              rx::Slot::Tweens,
                              rx::Slot::EndOfFrame};
    const char* names[] = {"start", "fixedBefore", "fixedAfter", "update", "routines", "tweens", "end"};
    for (int i = 0; i < 7; ++i)
        s.Once(slots[i], [&journal, name = names[i]] { journal.lines.push_back(name); });
    rt.Step(1, 0.015);  // game time 0.02: one fixed step
    // The slots sit around the component handlers: both fixed slots follow FixedUpdate, routines
    // and tweens run between Update and LateUpdate, and the end slot comes after LateUpdate.
    EXPECT_EQ(journal.Take(),
              "start t.Fixed fixedBefore fixedAfter t.Update update routines tweens t.Late end");
}

// Writes "<tag>.<phase>" for each module callback, so two instances in one journal show both the
// phase order and the order within a phase.
class PhaseModule : public EngineModule {
public:
    explicit PhaseModule(Journal& j, std::string tag) : _j(j), _tag(std::move(tag)) {}
    std::string_view ModuleName() const override { return _tag; }
    void OnFrameStart(Runtime&) override { Note("frame"); }
    void OnPlatformEvents(Runtime&) override { Note("events"); }
    // Compares exactly on purpose: the step passed in has to be the fixed length itself, not a sum
    // that comes close to it.
    void OnFixedSimulate(Runtime&, double step) override { Note(step == 0.02 ? "simulate" : "bad step"); }
    void OnFixedDispatch(Runtime&) override { Note("dispatch"); }
    void OnAnimate(Runtime&) override { Note("animate"); }
    void OnLayout(Runtime&) override { Note("layout"); }
    void OnRender(Runtime&) override { Note("render"); }
    void OnQuit(Runtime&) override { Note("quit"); }

private:
    void Note(const char* what) { _j.lines.push_back(_tag + "." + what); }
    Journal& _j;
    std::string _tag;
};

TEST(Frame, ModulesRunInRegistrationOrderAtTheirPhases) {
    // Declared before the runtime and so destroyed after it, because the modules keep a reference
    // to it and their quit callback writes to it too.
    Journal journal;
    HeadlessRuntime rt;
    rt.AddModule<PhaseModule>(journal, "m1");
    rt.AddModule<PhaseModule>(journal, "m2");
    EXPECT_NE(rt.FindModule<PhaseModule>(), nullptr);
    // A frame of 0.02 s makes one fixed step due, so simulate and dispatch each appear once per
    // module.
    rt.Step(1, 0.02);
    EXPECT_EQ(
        journal.Take(),
        "m1.frame m2.frame m1.events m2.events m1.simulate m2.simulate m1.dispatch m2.dispatch m1.animate "
        "m2.animate m1.layout m2.layout");  // no render in headless mode
}

TEST(Frame, MainThreadQueueRunsPostedWorkAtFrameStart) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    rt.CreateObject("A").AddComponent<Ticker>("t");
    rt.Step(1, 0.005);
    journal.Take();
    std::thread worker([&] { rt.MainThread().Post([&journal] { journal.lines.push_back("posted"); }); });
    // Joining before the step guarantees that the work is queued by the time the frame starts. The
    // worker itself doesn't touch the journal; the posted function does so during the step.
    worker.join();
    rt.Step(1, 0.005);
    EXPECT_EQ(journal.Take(), "posted t.Update t.Late");
}

// Turns each frame's input into one string, such as "p0@100,back,held," for a Down at x 100 in the
// frame Escape goes down. The number after p is the phase's enum value: 0 for Down, 2 for Up.
class InputReader : public Component {
    ENGINE_TYPE(InputReader, Component)

public:
    std::vector<std::string> seen;
    void Update() override {
        const InputState& in = GetRuntime().Input();
        std::string s;
        for (const PointerEvent& e : in.PointerEvents())
            s += "p" + std::to_string(static_cast<int>(e.phase)) + "@" + std::to_string(int(e.position.x)) +
                 ",";
        if (in.BackPressed())
            s += "back,";
        if (in.GetKey(Key::Escape))
            s += "held,";
        if (in.GetKeyUp(Key::Escape))
            s += "up,";
        seen.push_back(s);
    }
};

TEST(Frame, InjectedInputArrivesInTheNextFrame) {
    HeadlessRuntime rt;
    auto& reader = rt.CreateObject("A").AddComponent<InputReader>();
    rt.Step();
    rt.InjectPointer({PointerPhase::Down, 0, {100, 200}, {}});
    rt.InjectKey(Key::Escape, true);
    // Still the entry of the first frame: injecting alone changes nothing until the next step.
    EXPECT_TRUE(reader.seen.back().empty());
    rt.Step();
    rt.InjectPointer({PointerPhase::Up, 0, {120, 200}, {}});
    rt.Step();
    rt.InjectKey(Key::Escape, false);
    rt.Step();
    ASSERT_EQ(reader.seen.size(), 4u);
    EXPECT_EQ(reader.seen[1], "p0@100,back,held,");
    // Back is reported only in the frame the key goes down, while the key itself still reads as
    // held.
    EXPECT_EQ(reader.seen[2], "p2@120,held,");
    EXPECT_EQ(reader.seen[3], "up,");
    EXPECT_EQ(rt.Input().PointerPosition(), Vec2(120, 200));
}

// A program playing the game queues its pointer events during a frame's start; they reach the game in the
// same frame, ahead of the platform's own events.
class SyntheticTapper final : public EngineModule {
public:
    std::string_view ModuleName() const override { return "test: tapper"; }
    void OnFrameStart(Runtime& runtime) override {
        // The frame count is already raised when this callback runs, so 2 means the second frame,
        // which the reader stores at index 1.
        if (runtime.Time().FrameCount() == 2)
            runtime.Input().QueueSyntheticPointer({PointerPhase::Down, 0, {7, 8}, {}});
    }
};

TEST(Frame, SyntheticPointerEventsArriveInTheFrameTheyAreQueued) {
    HeadlessRuntime rt;
    auto& reader = rt.CreateObject("A").AddComponent<InputReader>();
    rt.AddModule<SyntheticTapper>();
    rt.Step();
    // Injected before the second frame begins, yet the Down queued during that frame's start is
    // still delivered first.
    rt.InjectPointer({PointerPhase::Up, 0, {9, 8}, {}});
    rt.Step(2);
    ASSERT_EQ(reader.seen.size(), 3u);
    EXPECT_EQ(reader.seen[1], "p0@7,p2@9,");
    EXPECT_EQ(reader.seen[2], "");
}

TEST(Frame, ScreenSettingsAreValidated) {
    HeadlessRuntime rt;
    ScreenSettings phone = ScreenSettings::Make(1080, 2340, 440);
    // Rectangles start at the bottom left, so a safe height of 2220 out of 2340 leaves the top 120
    // pixels uncovered.
    phone.safeArea = Rect(0, 0, 1080, 2220);  // a cut-out at the top
    rt.InjectScreen(phone);
    rt.Step();
    EXPECT_EQ(rt.Screen().height, 2340);
    EXPECT_EQ(rt.Screen().safeArea.height, 2220);
    ScreenSettings bad = phone;
    // 1200 is wider than the 1080 pixel screen, and a safe area has to lie within it.
    bad.safeArea = Rect(0, 0, 1200, 100);
    EXPECT_THROW(rt.SetScreen(bad), std::invalid_argument);
    EXPECT_THROW(rt.SetScreen(ScreenSettings::Make(0, 10, 1)), std::invalid_argument);
}

TEST(Frame, ClosingTheWindowQuits) {
    HeadlessRuntime rt;
    rt.InjectClose();
    rt.Step(5);
    EXPECT_TRUE(rt.IsShutDown());
    // Five frames were asked for, but the one that meets the close request is the last, and the
    // other four do not run.
    EXPECT_EQ(rt.Time().FrameCount(), 1);
}

}  // namespace
