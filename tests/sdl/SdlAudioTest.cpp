// The SDL_mixer backend on SDL's dummy audio driver (a real mixer without a sound card).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEmitter.h"
#include "engine/backends/sdl/SdlAudioBackend.h"

namespace {

using namespace engine;

TEST(SdlAudio, PlaysOverlappingOneShotsAndStops) {
    // SDL reads this variable when audio is opened, so it is set just before and removed right
    // after; later tests then don't inherit the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<sdl::SdlAudioBackend> backend = sdl::SdlAudioBackend::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!backend) {
        GTEST_SKIP() << error;
    }
    auto clip = std::make_shared<audio::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 22050;  // converted to the device rate on first play
    // 110250 samples of one constant level, far longer than the calls below take, so the looping
    // play and both one-shots overlap.
    clip->samples.assign(22050 * 5, 1000);
    audio::AudioEmitter source(*backend);
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(clip, 0.25f);
    EXPECT_TRUE(source.IsPlaying());
    backend->Update(0);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // A null clip must be tolerated and give 0 in place of a playing sound.
    EXPECT_EQ(backend->Play(nullptr, 1, false), 0u);
}

// An unknown driver name makes opening the device fail. The factory must still return a usable
// backend, and the note has to tell that sound is off.
TEST(SdlAudio, FallsBackToSilenceWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string note;
    std::unique_ptr<audio::AudioBackend> backend = sdl::CreateAudioBackend(note);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Name(), "silent");
    EXPECT_NE(note.find("silently"), std::string::npos) << note;
}

}  // namespace
