/*
 * Runs a particle component in a headless runtime with a fixed frame of 0.1 s and checks how
 * particle counts, lifetimes and colours change frame by frame. Emission happens in the frame
 * update, so the tests configure a system, step the runtime, then read its state. Timings follow
 * from counting steps: a 1 s duration is ten frames.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;
using namespace engine::fx;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    std::ostringstream log;
    // Takes the address of log, so log has to be declared above it: members are constructed in
    // declaration order and destroyed in reverse.
    HeadlessRuntime rt{[this] {
        HeadlessOptions o;
        o.frameDelta = 0.1;
        o.logOutput = &log;
        o.diagnosticsOutput = &log;
        return o;
    }()};

    // A one-shot burst of 5 particles living 0.35 s, no rate emission.
    static ParticleSettings Burst5() {
        ParticleSettings s;
        s.duration = 1;
        s.looping = false;
        s.rateOverTime = 0;
        s.bursts = {{0, 5, 1, 0.01f}};
        s.startLifetime = {0.35f, 0.35f};
        s.startSpeed = {0, 0};
        s.maxParticles = 16;
        return s;
    }
    // Switches the object off while the component is added and configured, so that the enable
    // which arms the system already sees the final settings.
    ParticleSystem& Make(SceneObject& o, const ParticleSettings& s) {
        o.SetActive(false);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.SetSettings(s);
        o.SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, BurstLifetimeAndTheAliveTest) {
    SceneObject& o = rt.CreateObject("Hit");
    auto& ps = Make(o, Burst5());
    EXPECT_EQ(ps.ParticleCount(), 0u);  // armed by the enable; emission waits for the frame update
    EXPECT_TRUE(ps.IsAlive());
    rt.Step();
    EXPECT_EQ(ps.ParticleCount(), 5u);
    rt.Step(3);  // emitted at the end of the first update: 0.3 s old now, still alive
    EXPECT_EQ(ps.ParticleCount(), 5u);
    rt.Step();  // 0.4 s > 0.35 s
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_TRUE(ps.IsAlive());  // still within its 1 s duration
    // Brings the total to 10 frames, 1.0 s, which is where the duration ends.
    rt.Step(5);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, RateEmissionLoopsAndCapacityCaps) {
    SceneObject& o = rt.CreateObject("Smoke");
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.rateOverTime = 25;  // 2.5 per 0.1 s frame
    s.startLifetime = {100, 100};
    s.maxParticles = 40;
    auto& ps = Make(o, s);
    // 4 x 2.5 = 10 only if the half particle carries over to the next frame; rounding each frame
    // down would give 8.
    rt.Step(4);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    // 34 frames would emit 85 particles, and with a 100 s lifetime none expire, so reaching
    // exactly 40 is the cap at work.
    rt.Step(30);  // loops on; the capacity caps the count
    EXPECT_EQ(ps.ParticleCount(), 40u);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticleTest, ChildSystemsCascadeAndKeepTheParentAlive) {
    SceneObject& root = rt.CreateObject("Explosion");
    SceneObject& child = rt.CreateObject("Sparks", &root);
    ParticleSettings quick = Burst5();
    quick.duration = 0.1f;
    auto& parent = Make(root, quick);
    ParticleSettings slow = Burst5();
    slow.duration = 2;
    auto& sparks = Make(child, slow);
    // At 0.5 s the particles of both systems are past 0.35 s; the child counts as alive through
    // its 2 s duration alone.
    rt.Step(5);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive(true));  // the child still plays
    parent.Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(sparks.IsAlive());
    EXPECT_FALSE(parent.IsAlive());
    parent.Play();
    EXPECT_TRUE(sparks.IsPlaying());
    rt.Step();
    EXPECT_EQ(sparks.ParticleCount(), 5u);
    parent.Clear();
    EXPECT_EQ(sparks.ParticleCount(), 0u);
}

TEST_F(ParticleTest, PooledEffectPlaysAgainOnEachEnableWithTheColourSetAfterSpawning) {
    SceneObject& o = rt.CreateObject("Pooled");
    auto& ps = Make(o, Burst5());
    rt.Step(12);
    EXPECT_FALSE(ps.IsAlive());
    o.SetActive(false);  // back to the pool
    o.SetActive(true);   // spawned again
    // The enable has armed the burst but nothing is emitted until the next step, so a colour set
    // here still reaches all five particles.
    ps.SetStartColor(Color::Red());
    EXPECT_TRUE(ps.IsPlaying());
    rt.Step();
    ASSERT_EQ(ps.ParticleCount(), 5u);
    for (const Color& c : ps.Colors())
        EXPECT_EQ(c, Color::Red());
    o.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0u);  // a disable clears
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereEmittedAndFallWithGravity) {
    SceneObject& o = rt.CreateObject("Trail");
    o.GetTransform().SetPosition({10, 0, 0});
    ParticleSettings s = Burst5();
    s.simulationSpace = SimulationSpace::World;
    s.gravityModifier = 1;
    s.startLifetime = {10, 10};
    s.startColor = {ColorMode::RandomBetweenTwoColors, Color::Black(), Color::White()};
    s.randomSeed = 7;
    auto& ps = Make(o, s);
    rt.Step();
    // Moves the emitter between frames: particles held in local space would follow it to x = 50.
    // Start speed is 0, so gravity is their only motion.
    o.GetTransform().SetPosition({50, 0, 0});
    rt.Step();
    ASSERT_EQ(ps.ParticleCount(), 5u);
    for (std::size_t i = 0; i < ps.ParticleCount(); ++i) {
        EXPECT_NEAR(ps.Positions()[i].x, 10, 1e-4);
        EXPECT_LT(ps.Positions()[i].y, 0);
        EXPECT_GE(ps.Colors()[i].r, 0);
        EXPECT_LE(ps.Colors()[i].r, 1);
    }
}

TEST_F(ParticleTest, BadSettingsAreRefusedNamingTheField) {
    SceneObject& o = rt.CreateObject("Bad");
    auto& ps = o.AddComponent<ParticleSystem>();
    ParticleSettings s;
    s.maxParticles = -1;
    try {
        ps.SetSettings(s);
        FAIL() << "accepted a negative capacity";
    } catch (const std::invalid_argument& e) {
        // The message has to carry both the field name and the refused value.
        EXPECT_NE(std::string(e.what()).find("maxParticles must be >= 0, got -1"), std::string::npos);
    }
}

}  // namespace
