/*
 * Plays clips through an AudioEmitter on a silent backend and checks which voices run, at what
 * volume and until when. The backend's clock moves only through Update, which takes the absolute
 * time in seconds and not a step, so each end can be worked out exactly. The WAV tests then save,
 * load and parse files, and check that broken input throws an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/render/SilentClip.h"

namespace {

using namespace engine::audio;

using audiotest::Clip;

TEST(SilentAudio, OneShotsOverlapEachAtItsOwnVolume) {
    SilentAudioBackend backend;
    AudioEmitter source(backend);
    source.SetVolume(0.5f);
    const auto pop = Clip("pop", 0.5);
    source.PlayOneShot(pop, 1);
    backend.Update(0.1);
    source.PlayOneShot(pop, 0.5f);
    EXPECT_EQ(backend.PlayingCount(), 2u) << "a second one-shot does not cut the first";
    ASSERT_EQ(backend.Played().size(), 2u);
    EXPECT_EQ(backend.Played()[0].clip, "pop");
    EXPECT_FLOAT_EQ(backend.Played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(backend.Played()[1].volume, 0.25f);
    EXPECT_DOUBLE_EQ(backend.Played()[1].time, 0.1);
    // The clock now stands at 0.55. The first voice ran from 0 to 0.5 and is over, while the
    // second started at 0.1 and runs to 0.6.
    backend.Update(0.55);
    EXPECT_EQ(backend.PlayingCount(), 1u) << "the first ends after its clip's length";
    // Exactly the second voice's end, 0.1 + 0.5: a voice counts as over once the clock reaches its
    // end.
    backend.Update(0.6);
    EXPECT_EQ(backend.PlayingCount(), 0u);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";
}

TEST(SilentAudio, PlayRestartsLoopsAndStopEndsEverything) {
    SilentAudioBackend backend;
    AudioEmitter music(backend);
    music.SetClip(Clip("music", 1));
    music.SetLoop(true);
    music.Play();
    backend.Update(5);
    EXPECT_TRUE(music.IsPlaying()) << "a loop outlives its clip";
    music.Play();
    EXPECT_EQ(backend.PlayingCount(), 1u) << "Play restarts from the start, it does not layer";
    music.PlayOneShot(Clip("hit", 1));
    // Stop ends the emitter's one-shots as well as its clip, so the count falls from 2 to 0.
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(backend.PlayingCount(), 0u);

    AudioEmitter once(backend);
    once.SetClip(Clip("win", 0.2));
    once.Play();
    EXPECT_TRUE(once.IsPlaying());
    // The clock stood at 5 when this clip started, so its 0.2 s end at 5.2.
    backend.Update(5.3);
    EXPECT_FALSE(once.IsPlaying());
    // With no clip set, Play starts nothing and does not fail.
    once.SetClip(nullptr);
    once.Play();
    EXPECT_FALSE(once.IsPlaying());
}

TEST(SilentAudio, MuteAndVolumeReachPlayingVoices) {
    SilentAudioBackend backend;
    {
        // The inner scope destroys the emitter while the backend lives on, so the last check can
        // count what is left.
        AudioEmitter s(backend);
        s.SetClip(Clip("music", 10));
        s.Play();
        s.PlayOneShot(Clip("pop", 10), 0.5f);
        s.SetMute(true);
        EXPECT_EQ(backend.PlayingCount(), 2u) << "muted voices keep running";
        // Voices are numbered from 1 in the order they start: 1 is the clip, 2 the one-shot.
        EXPECT_FLOAT_EQ(backend.VolumeOf(1), 0.f);
        s.SetMute(false);
        s.SetVolume(0.8f);
        EXPECT_FLOAT_EQ(backend.VolumeOf(1), 0.8f);
        // A one-shot keeps its own factor when the source's volume changes: 0.8 * 0.5 = 0.4.
        EXPECT_FLOAT_EQ(backend.VolumeOf(2), 0.4f);
    }
    EXPECT_EQ(backend.PlayingCount(), 0u) << "a destroyed source stops its voices";
}

TEST(Wav, RoundTripAndErrorsNameTheFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wc_wav_test";
    std::filesystem::create_directories(dir);
    AudioClip c;
    c.name = "tone";
    c.sampleRate = 22050;
    c.channels = 2;
    // Six interleaved samples in two channels make three frames, hence the duration of 3 / 22050
    // s. The values include both ends of the 16-bit range.
    c.samples = {0, 1000, -1000, 32767, -32768, 5};
    SaveWav((dir / "tone.wav").string(), c);
    const AudioClip back = LoadWav((dir / "tone.wav").string());
    EXPECT_EQ(back.name, "tone");
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.samples, c.samples);
    EXPECT_DOUBLE_EQ(back.Duration(), 3.0 / 22050);

    std::ofstream((dir / "bad.wav").string()) << "RIFF\x10\0\0\0WAVEjunk";
    // none.wav is never written, so this covers a missing file as well as a malformed one.
    for (const char* name : {"bad.wav", "none.wav"}) {
        try {
            LoadWav((dir / name).string());
            FAIL() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    // The fmt chunk announces 200 bytes, but the data stops right after that size. The parser must
    // compare the size with what is left before it reads on.
    const uint8_t truncated[] = {'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A',
                                 'V', 'E', 'f', 'm', 't', ' ', 200, 0, 0,   0};
    EXPECT_THROW(ParseWav(truncated, "t"), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(Wav, GeneratedSoundsLoad) {
    const char* env = std::getenv("WC_CONTENT_DIR");
    // The environment variable wins over the directory fixed at build time, so the same binary can
    // check another content folder.
    const std::string content = env != nullptr ? env : WC_BUILD_CONTENT_DIR;
    for (const char* name : {"click", "pop", "thud", "win", "fail", "flipper", "hit", "music"}) {
        const AudioClip c = LoadWav(content + "/sounds/" + name + ".wav");
        EXPECT_GT(c.Duration(), 0.02) << name;
        EXPECT_LT(c.Duration(), 10.0) << name;
    }
}

}  // namespace
