/*
 * Exercises tweens on a headless runtime that moves only when a test calls Step(), so positions
 * can be checked frame by frame. A Tween is a handle used to configure, query and kill an
 * animation, while Tweens works on the whole set, by target or by runtime. Creating a tween
 * changes nothing yet: values and callbacks arrive in later steps. The tests cover timing, loops
 * and delays first, then killing, lost targets, and callbacks that start, stop or throw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/tween/AlphaTarget.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

namespace {

// The smallest component that can be faded. Its alpha starts at 0, so fades to 1 give easily read
// fractions.
class Group : public engine::Component, public engine::IAlphaTarget {
    ENGINE_TYPE(Group, engine::Component, engine::IAlphaTarget)

public:
    float alpha = 0;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// Quarter-second frames keep the expected values exact.
class TweenTest : public ::testing::Test {
protected:
    engine::HeadlessRuntime rt{engine::HeadlessOptions{.frameDelta = 0.25}};
    engine::SceneObject& obj = rt.CreateObject("Mover");
    engine::Transform& tf = obj.GetTransform();
};

// Four units in one second is one unit per quarter-second frame. The frame that completes the
// tween also counts as an update, hence four updates and one completion.
TEST_F(TweenTest, MoveStepsFromTheNextFrameAndCompletesOnce) {
    int completed = 0, updates = 0;
    Tween t = Tween::Move(tf, {4, 0, 0}, 1.f).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
    EXPECT_TRUE(t.IsPlaying());
    rt.Step();
    EXPECT_FLOAT_EQ(tf.Position().x, 1.f);
    rt.Step(2);
    EXPECT_FLOAT_EQ(tf.Position().x, 3.f);
    EXPECT_EQ(completed, 0);
    rt.Step();
    EXPECT_EQ(tf.Position(), Vec3(4, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsPlaying());
    rt.Step(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TransformPropertiesAndSingleAxes) {
    auto& child = rt.CreateObject("Child", &obj);
    // The parent is moved, scaled and rotated while its child is animated. Turning about y and
    // scaling x leave heights alone, so the child's world y still ends at 20 and its local x at 1.
    tf.SetPosition({10, 0, 0});
    child.GetTransform().SetLocalPosition({1, 2, 3});
    Tween::MoveY(child.GetTransform(), 20, 1.f);  // world y; local x and z stay
    Tween::LocalMoveZ(tf, 5, 1.f);
    Tween::Scale(child.GetTransform(), 3.f, 1.f);
    Tween::ScaleX(tf, 2, 1.f);
    Tween::LocalRotate(tf, Vec3{0, 90, 0}, 1.f).SetEase(Ease::InOutQuad);
    rt.Step(4);
    EXPECT_FLOAT_EQ(child.GetTransform().Position().y, 20.f);
    EXPECT_FLOAT_EQ(tf.LocalPosition().z, 5.f);
    EXPECT_FLOAT_EQ(tf.LocalPosition().x, 10.f);
    EXPECT_EQ(child.GetTransform().LocalScale(), Vec3(3, 3, 3));
    EXPECT_EQ(tf.LocalScale(), Vec3(2, 1, 1));
    // Compares the angle between the rotations rather than their components, because q and -q
    // describe the same rotation.
    EXPECT_NEAR(engine::Quat::Angle(tf.LocalRotation(), engine::Quat::Euler(0, 90, 0)), 0.f, 1e-3f);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 1.f - 0.f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
    // The delay takes two frames, and the start value is read at the end of the second, so x is
    // still 2 there. Two more frames cover half of the way from 2 to 4, giving 3.
    Tween::Move(tf, {4, 0, 0}, 1.f).SetDelay(0.5f);
    rt.Step();
    tf.SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    rt.Step();
    EXPECT_FLOAT_EQ(tf.Position().x, 2.f);
    rt.Step(2);
    EXPECT_FLOAT_EQ(tf.Position().x, 3.f);
    rt.Step(2);
    EXPECT_FLOAT_EQ(tf.Position().x, 4.f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> xs;  // after each frame of 0.25 s
        int completions;
    };
    // A restarting loop shows 0 on the frame where it wraps, so 4 appears only at the end of the
    // last loop, whereas a yoyo reaches 4 and turns back. The finite cases repeat their last value
    // to show that nothing moves after completion.
    const Case cases[] = {
        {2, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}, 1},
        {2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}, 1},
        {3, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4}, 1},
        {Tween::kEndless, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1}, 0},
        {Tween::kEndless, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        tf.SetPosition({0, 0, 0});
        int completions = 0;
        Tween t = Tween::MoveX(tf, 4, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        for (float x : c.xs) {
            rt.Step();
            EXPECT_FLOAT_EQ(tf.Position().x, x);
        }
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(t.IsPlaying(), c.loops == Tween::kEndless);
        // Ends the endless tweens, which would otherwise keep moving x during the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
    auto& group = obj.AddComponent<Group>();
    // With game time stopped, two frames still advance the unscaled fade to 0.5. Once time runs
    // again, two more frames finish the fade and bring the move halfway.
    rt.Time().SetTimeScale(0);
    Tween::MoveX(tf, 4, 1.f);
    Tween::Fade(group, 1, 1.f).SetUnscaledTime();
    rt.Step(2);
    EXPECT_FLOAT_EQ(tf.Position().x, 0.f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    rt.Time().SetTimeScale(1);
    rt.Step(2);
    EXPECT_FLOAT_EQ(tf.Position().x, 2.f);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        int loops;
        float expectedX;
        int completions;
    };
    // Completing jumps to the end of the last loop: an even yoyo ends where it began.
    const Case cases[] = {{false, 1, 1, 0}, {true, 1, 4, 1}, {true, 2, 0, 1}, {true, Tween::kEndless, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.complete << " loops " << c.loops);
        tf.SetPosition({0, 0, 0});
        int completions = 0;
        Tween t =
            Tween::MoveX(tf, 4, 1.f).SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] { ++completions; });
        rt.Step();
        Tweens::Kill(t, c.complete);
        EXPECT_FALSE(t.IsPlaying());
        rt.Step(2);
        EXPECT_FLOAT_EQ(tf.Position().x, c.expectedX);
        EXPECT_EQ(completions, c.completions);
        t.Kill(true);  // a second kill does nothing
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, KillBeforeTheFirstStepCompletesFromTheCurrentValue) {
    tf.SetPosition({1, 0, 0});
    bool done = false;
    // The delay has not run out, so the tween has not read its start value yet; completing it must
    // still reach 4 and call the callback.
    Tween t = Tween::MoveX(tf, 4, 1.f).SetDelay(3).OnComplete([&] { done = true; });
    t.Kill(true);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(tf.Position().x, 4.f);
}

TEST_F(TweenTest, KillAllOfATargetLeavesOtherTargetsAlone) {
    auto& other = rt.CreateObject("Other").GetTransform();
    auto& group = obj.AddComponent<Group>();
    int completions = 0;
    Tween::MoveX(tf, 4, 1.f).OnComplete([&] { ++completions; });
    Tween::Scale(tf, 2.f, 1.f).OnComplete([&] { ++completions; });
    Tween::Fade(group, 1, 1.f);
    Tween keep = Tween::MoveX(other, 4, 1.f);
    // A tween is found through its direct target and also through the object that owns the target.
    // The fade belongs to the group component, so killing by transform returns 2 and leaves the
    // fade running.
    EXPECT_TRUE(Tweens::IsTweening(tf));
    EXPECT_TRUE(Tweens::IsTweening(obj));
    rt.Step();

    EXPECT_EQ(Tweens::KillAll(tf, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(tf.Position().x, 4.f);
    EXPECT_FALSE(Tweens::IsTweening(tf));
    EXPECT_TRUE(Tweens::IsTweening(obj));  // the fade of a component on the same object
    EXPECT_EQ(Tweens::KillAll(obj), 1);
    EXPECT_FALSE(Tweens::IsTweening(group));
    EXPECT_TRUE(keep.IsPlaying());
    EXPECT_TRUE(Tweens::IsTweening(other));
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    auto& victim = rt.CreateObject("Victim");
    auto& holder = rt.CreateObject("Holder").AddComponent<Group>();
    int calls = 0;
    Tween move =
        Tween::Move(victim.GetTransform(), {4, 0, 0}, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] {
            ++calls;
        });
    // A value tween has no target of its own. SetTarget ties its life to the holder, so destroying
    // that object ends it like the move.
    Tween value = Tween::Value(rt, 0.f, 1.f, 1.f, [&](float) { ++calls; }).SetTarget(holder);
    rt.Step();
    // One update from the move and one value callback. The count must stay at 2 after both targets
    // are destroyed, even when completion is requested.
    EXPECT_EQ(calls, 2);
    rt.DestroyImmediate(victim);
    rt.DestroyImmediate(holder.GetObject());
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(value.IsPlaying());
    move.Kill(true);  // nothing to complete: the target is gone
    rt.Step(5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Tweens::Of(rt)->PlayingCount(), 0u);
}

TEST_F(TweenTest, ValueTweensOfFloatVectorAndColour) {
    std::vector<float> floats;
    Vec3 vec;
    engine::Color colour;
    Tween::Value(rt, 0.f, 1.f, 1.f, [&](float v) { floats.push_back(v); }).SetEase(Ease::InQuad);
    Tween::Value(rt, Vec3{0, 0, 0}, Vec3{2, 4, 6}, 0.5f, [&](Vec3 v) { vec = v; });
    Tween::Value(rt, engine::Color::Black(), engine::Color::White(), 0.5f,
                 [&](engine::Color c) { colour = c; });
    rt.Step(4);
    // InQuad squares the progress: 0.25, 0.5, 0.75 and 1 become 0.0625, 0.25, 0.5625 and 1. The
    // half-second tweens end after two frames and keep their final value.
    EXPECT_EQ(floats, (std::vector<float>{0.0625f, 0.25f, 0.5625f, 1.f}));
    EXPECT_EQ(vec, Vec3(2, 4, 6));
    EXPECT_EQ(colour, engine::Color::White());
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstStep) {
    bool done = false;
    Tween::MoveX(tf, 4, 0.f).OnComplete([&] { done = true; });
    // Even with no duration the callback does not run during creation, so the caller can finish
    // configuring the tween first.
    EXPECT_FALSE(done);
    rt.Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(tf.Position().x, 4.f);
}

TEST_F(TweenTest, CallbacksMayChainAndKillTweensWhileThePoolIsReused) {
    // A shuttle: each leg starts the next from its completion, like an endlessly looping obstacle.
    int legs = 0;
    // The function captures itself by reference and must outlive the tweens that call it. The
    // first tween goes to 4, so odd legs return to 0 and even ones go out again.
    std::function<void()> leg = [&] {
        ++legs;
        Tween::MoveX(tf, legs % 2 ? 0.f : 4.f, 0.5f).OnComplete(leg);
    };
    Tween::MoveX(tf, 4, 0.5f).OnComplete(leg);
    // A tween that kills itself from its own update callback.
    Tween self;
    int selfUpdates = 0;
    // The callback runs in a later step, when self already holds this tween. Killing from inside
    // must prevent further updates, hence exactly one.
    self = Tween::ScaleY(tf, 3, 10.f).OnUpdate([&] {
        ++selfUpdates;
        self.Kill();
    });
    // Sixty frames are 15 seconds, room for about 30 half-second legs; the check below asks for
    // just half of that.
    rt.Step(60);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_GE(legs, 15);
    // Two slots serve the whole run: finished tweens' slots are reused.
    EXPECT_LE(Tweens::Of(rt)->Capacity(), 2u);
}

TEST_F(TweenTest, AnExceptionInACallbackIsLoggedAndOtherTweensGoOn) {
    std::vector<std::string> errors;
    auto sub = rt.Log().Subscribe([&](const engine::LogMessage& m) {
        if (m.kind == engine::LogKind::Exception)
            errors.emplace_back(m.text);
    });
    // Turns off the log's own output for the expected exception; the subscriber above still
    // receives the message.
    rt.Log().SetOutputEnabled(false);
    auto& other = rt.CreateObject("Other").GetTransform();
    Tween::MoveX(tf, 4, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::MoveX(other, 4, 0.25f);
    // Both tweens last one frame. The throwing one was created first, and the other must still
    // arrive in the same step.
    rt.Step();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(other.Position().x, 4.f);
    sub.Dispose();
}

// Uses no fixture because the runtime has to die before the handle. Afterwards the handle reports
// that it is not playing, and configuring or killing it has no effect.
TEST(TweenHandle, OutlivesItsRuntimeHarmlessly) {
    Tween t;
    {
        engine::HeadlessRuntime rt;
        t = Tween::MoveX(rt.CreateObject("A").GetTransform(), 1, 1.f);
        EXPECT_TRUE(t.IsPlaying());
    }
    EXPECT_FALSE(t.IsPlaying());
    t.SetEase(Ease::OutBack).Kill(true);
}

}  // namespace
