/*
 * Tests the sound manager against a silent backend that records each clip it is told to start.
 * SoundWorld wires three audio sources and a config, then adds the data manager whose SoundEnabled
 * value drives muting. Tests send commands through the CSound contract and compare the recorded
 * clip names, volumes and channel states. Since starting the world with sound on already plays the
 * music, tests that count effects clear the record first.
 */
#include "ManagersWorld.h"

namespace managerstest {
namespace {

// The entries cover three outcomes: a type with a clip plays, LevelComplete has an entry but a
// null clip and gives a warning, and LevelFailed has no entry at all and makes the command throw.
constexpr const char* kSoundConfig = R"({"type": "SoundConfig",
    "music": {"clip": "sounds/music.wav", "volume": 0.5},
    "soundClips": [
        {"clip": "sounds/click.wav", "volume": 0.7, "type": "ButtonClick"},
        {"clip": "sounds/flipper.wav", "volume": 0.6, "type": "FlipperClick"},
        {"clip": null, "type": "LevelComplete"},
        {"clip": "sounds/hit.wav", "volume": 0.25, "type": "CollisionSound"}]})";

struct SoundWorld : World {
    explicit SoundWorld(bool soundOn = true) {
        auto& store = OpenStore();
        // Written before AddCore creates the data manager, so sound is already off when that
        // manager first supplies its value.
        if (!soundOn)
            store.SetInt(M::MData::PrefsNames::SOUND, 0);
        Write("records/sound.json", kSoundConfig);
        auto& obj = rt.CreateObject("Sound");
        // Kept inactive until the settings and all three sources are assigned, because enabling
        // the manager without them fails its set-up.
        obj.SetActive(false);
        sound = &obj.AddComponent<M::MSound>();
        sound->settings = {"records/sound.json", assets.Load<C::SoundConfig>("records/sound.json")};
        sound->musicSource = Channel(obj, "Music");
        sound->soundSource = Channel(obj, "Effects");
        sound->loopedSoundSource = Channel(obj, "Looped");
        obj.SetActive(true);
        EXPECT_FALSE(Sound()) << "CSound waits for CData";
        // Adding the data manager is what lets CSound register. One page with a single skin is
        // enough here.
        AddCore({1});
    }
    engine::Handle<engine::audio::AudioSource> Channel(engine::SceneObject& parent, const char* name) {
        auto& source = rt.CreateObject(name, &parent).AddComponent<engine::audio::AudioSource>();
        // Play-on-awake is off so that the record holds just the starts requested by the manager.
        source.SetPlayOnAwake(false);
        return engine::Handle<engine::audio::AudioSource>(&source);
    }
    engine::audio::SilentAudioBackend& Backend() {
        // The cast is unchecked and holds because the headless runtime is expected to supply the
        // silent backend.
        return static_cast<engine::audio::SilentAudioBackend&>(rt.Holder<M::AudioOutput>()->Backend());
    }
    // Lists clip names in the order they were started, including clips that have since ended.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : Backend().Played())
            out.push_back(p.clip);
        return out;
    }
    M::MSound* sound = nullptr;
};

using Clips = std::vector<std::string>;

TEST(MSound, MusicStartsWithSoundOnAndRestartsWhenSoundComesBack) {
    SoundWorld w;
    ASSERT_TRUE(w.Sound());
    EXPECT_EQ(w.Played(), Clips{"music"});
    EXPECT_TRUE(w.Backend().Played()[0].loop);
    EXPECT_TRUE(w.sound->musicSource->IsPlaying());

    // Muting leaves the source running silently, so the second "music" entry below can come only
    // from turning sound back on.
    w.Data()->SoundEnabled.Set(false);
    EXPECT_TRUE(w.sound->musicSource->Mute());
    EXPECT_TRUE(w.sound->musicSource->IsPlaying()) << "muting does not stop the music";
    w.Data()->SoundEnabled.Set(true);
    EXPECT_FALSE(w.sound->musicSource->Mute());
    EXPECT_EQ(w.Played(), (Clips{"music", "music"})) << "restarted from the beginning";
}

TEST(MSound, SoundOffAtStartKeepsTheMusicOffUntilTurnedOn) {
    SoundWorld w(false);
    EXPECT_TRUE(w.Played().empty());
    EXPECT_TRUE(w.sound->soundSource->Mute());
    // The command is accepted without an error, but no start reaches the backend.
    w.Sound()->PlaySound.Execute(M::SoundType::ButtonClick);
    EXPECT_TRUE(w.Played().empty()) << "no effect plays with sound off";
    w.Data()->SoundEnabled.Set(true);
    EXPECT_EQ(w.Played(), Clips{"music"});
}

TEST(MSound, EffectsInOneFrameOverlapAtTheirVolumes) {
    SoundWorld w;
    // Drops the music start from the record. The music itself keeps playing, which is why three
    // sounds are counted below rather than two.
    w.Backend().ClearPlayed();
    w.Sound()->PlaySound.Execute(M::SoundType::ButtonClick);
    w.Sound()->PlaySound.Execute(M::SoundType::CollisionSound);
    ASSERT_EQ(w.Played(), (Clips{"click", "hit"}));
    EXPECT_FLOAT_EQ(w.Backend().Played()[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(w.Backend().Played()[1].volume, 0.25f);
    EXPECT_EQ(w.Backend().PlayingCount(), 3u) << "music and both effects";
    // Twelve frames of 1/60 s make 0.2 s, which leaves just the looping music.
    w.rt.Step(12);  // 0.2 s: the 0.1 s clips have ended
    EXPECT_EQ(w.Backend().PlayingCount(), 1u);
}

TEST(MSound, MissingClipWarnsAndMissingTypeFailsToTheCaller) {
    SoundWorld w;
    w.Backend().ClearPlayed();
    w.Sound()->PlaySound.Execute(M::SoundType::LevelComplete);
    EXPECT_EQ(w.Texts(engine::LogKind::Warning),
              std::vector<std::string>{"[MSound] LevelComplete sound is missing"});
    // The exception passes through Execute to the sender of the command, unlike the null clip
    // above, which is only logged.
    EXPECT_THROW(w.Sound()->PlaySound.Execute(M::SoundType::LevelFailed), std::invalid_argument);
    EXPECT_TRUE(w.Played().empty());
}

TEST(MSound, RepeatedLoopRestartsWithoutResettingTheChannel) {
    SoundWorld w;
    w.Backend().ClearPlayed();
    w.Sound()->PlayLoopedSound.Execute(M::SoundType::FlipperClick);
    auto& loop = *w.sound->loopedSoundSource;
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_TRUE(loop.Loop());
    EXPECT_FLOAT_EQ(loop.Volume(), 0.6f);
    // The config gives 0.6, so reading 0.3 after the second command shows that the volume was not
    // applied again, although the clip itself restarted.
    loop.SetVolume(0.3f);  // a change made on the channel since
    w.Sound()->PlayLoopedSound.Execute(M::SoundType::FlipperClick);
    EXPECT_FLOAT_EQ(loop.Volume(), 0.3f) << "the same clip keeps the channel's settings";
    EXPECT_EQ(w.Played(), (Clips{"flipper", "flipper"}));
    w.Sound()->StopLoopedSound.Execute();
    EXPECT_FALSE(loop.IsPlaying());
}

TEST(MSound, ALoopWhoseClipIsMissingWarnsAndSetsTheEmptyClip) {
    SoundWorld w;
    w.Sound()->PlayLoopedSound.Execute(M::SoundType::FlipperClick);
    auto& loop = *w.sound->loopedSoundSource;
    ASSERT_TRUE(loop.IsPlaying());
    // The failed request still takes over the channel: the old clip is replaced by null instead of
    // looping on.
    w.Sound()->PlayLoopedSound.Execute(M::SoundType::LevelComplete);
    EXPECT_EQ(w.Texts(engine::LogKind::Warning),
              std::vector<std::string>{"[MSound] LevelComplete sound is missing"});
    EXPECT_EQ(loop.Clip(), nullptr);
    EXPECT_FALSE(loop.IsPlaying()) << "the flipper loop no longer plays";
}

TEST(MSound, TheChannelsAreTheAuthoredSourcesAndAMissingOneFailsTheSetUp) {
    SoundWorld w;
    EXPECT_TRUE(w.sound->musicSource->IsPlaying()) << "the music plays on the authored source";
    auto& obj = w.rt.CreateObject("Unwired");
    obj.SetActive(false);
    auto& unwired = obj.AddComponent<M::MSound>();
    // Settings are shared but no source is assigned, so enabling fails. The error lands in the
    // scheduler's sink and names the first missing field.
    unwired.settings = w.sound->settings;
    obj.SetActive(true);
    ASSERT_EQ(w.unhandled.size(), 1u);
    EXPECT_NE(w.unhandled[0].find("musicSource"), std::string::npos) << w.unhandled[0];
}

TEST(MSound, EnablingAgainKeepsTheRegistrationAndServesCommandsAndMuteAgain) {
    SoundWorld w;
    const auto contract = w.Sound();
    w.sound->SetEnabled(false);
    w.sound->SetEnabled(true);
    w.rt.Step();
    // The streamed message is evaluated only when the check fails, so indexing the list is valid
    // exactly when it is reached.
    EXPECT_TRUE(w.unhandled.empty()) << w.unhandled[0];
    EXPECT_EQ(w.Sound(), contract);
    w.Data()->SoundEnabled.Set(false);
    EXPECT_TRUE(w.sound->soundSource->Mute()) << "the mute rule is bound again";
    w.Data()->SoundEnabled.Set(true);
    // Turning sound back on restarted the music, so that entry is cleared to leave the click
    // alone.
    w.Backend().ClearPlayed();
    w.Sound()->PlaySound.Execute(M::SoundType::ButtonClick);
    EXPECT_EQ(w.Played(), Clips{"click"});
}

TEST(MSound, RegistrationOutlivesADisableButCommandsStop) {
    SoundWorld w;
    w.sound->SetEnabled(false);
    // The contract still resolves while the manager is disabled, so callers keep a usable pointer
    // whose commands have no effect.
    ASSERT_TRUE(w.Sound());
    w.Backend().ClearPlayed();
    w.Sound()->PlaySound.Execute(M::SoundType::ButtonClick);
    EXPECT_TRUE(w.Played().empty());
}

}  // namespace
}  // namespace managerstest
