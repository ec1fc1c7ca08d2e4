// The AudioSource component over the audio module's silent backend.
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "tests/render/SilentClip.h"

namespace {

using namespace engine;
using namespace engine::audio;

using audiotest::Clip;

// The order of the members matters: module is created by rt and backend is taken from module, so
// each needs the one above it. The cast is unchecked and relies on the headless runtime giving the
// module a silent backend.
struct AudioScene : ::testing::Test {
    HeadlessRuntime rt;
    AudioModule& module = rt.AddModule<AudioModule>();
    SilentAudioBackend& backend = static_cast<SilentAudioBackend&>(module.Backend());
};

TEST_F(AudioScene, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    // The object stays dormant while it is set up, so clip, loop and volume are in place when
    // AddRoot brings it to life and playback starts by itself.
    auto dormant = rt.CreateDormant("Music");
    AudioSource& music = dormant->AddComponent<AudioSource>();
    music.SetClip(Clip("theme", 2));
    music.SetLoop(true);
    music.SetVolume(0.25f);
    SceneObject& live = rt.ActiveScene().AddRoot(std::move(dormant));
    ASSERT_EQ(backend.Played().size(), 1u);
    EXPECT_EQ(backend.Played()[0].clip, "theme");
    EXPECT_FLOAT_EQ(backend.Played()[0].volume, 0.25f);
    EXPECT_TRUE(backend.Played()[0].loop);
    EXPECT_TRUE(music.IsPlaying());
    live.SetActive(false);
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

TEST_F(AudioScene, OneShotsOverlapAndEndOnTime) {
    AudioSource& sfx = rt.CreateObject("Sfx").AddComponent<AudioSource>();
    sfx.SetVolume(0.5f);
    const auto pop = Clip("pop", 0.5);
    sfx.PlayOneShot(pop, 1);
    rt.Step(6);  // 0.1 s
    sfx.PlayOneShot(pop, 0.5f);
    EXPECT_EQ(backend.PlayingCount(), 2u);
    ASSERT_EQ(backend.Played().size(), 2u);
    // The recorded volume is the source's volume times the one-shot's own: 0.5 * 1 = 0.5, then 0.5
    // * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend.Played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(backend.Played()[1].volume, 0.25f);
    EXPECT_GT(backend.Played()[1].time, backend.Played()[0].time);
    rt.Step(27);  // 0.55 s: past the first one's end (0.5 s), not the second's (0.6 s)
    EXPECT_EQ(backend.PlayingCount(), 1u);
    sfx.SetMute(true);
    // 12 more steps add 0.2 s and bring the time to 0.75 s, past the second end at 0.6 s. A muted
    // voice still has to end.
    rt.Step(12);
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

TEST_F(AudioScene, DestroyingTheSourceStopsItsVoices) {
    AudioSource& s = rt.CreateObject("Loop").AddComponent<AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetClip(Clip("hum", 1));
    s.SetLoop(true);
    s.Play();
    s.PlayOneShot(Clip("tick", 1));
    EXPECT_EQ(backend.PlayingCount(), 2u);
    // Both the looping clip and the one-shot must go, and the loop would never end by itself.
    rt.DestroyImmediate(s.GetObject());
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

TEST(AudioSourceWithoutModule, StaysSilent) {
    // With no AudioModule added there is nothing to play through, and PlayOneShot must still
    // return normally.
    HeadlessRuntime rt;
    AudioSource& s = rt.CreateObject("Lonely").AddComponent<AudioSource>();
    s.PlayOneShot(Clip("pop", 0.1));
    EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
