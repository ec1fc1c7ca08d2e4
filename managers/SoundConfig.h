#pragma once
// The sound manager's record, authored in records/ (type "SoundConfig"): the background music and one clip
// entry per sound-effect type. Clips are asset references to WAV files under sounds/ (generated at build
// time); `clip` may be null, which the sound manager reports as a missing sound when it is requested.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetRef.h"
#include "engine/reflect/FieldTable.h"
#include "managers/SoundType.h"

namespace Orvel::HyperCasualTemplate::Configs {

struct AudioClipSettings {
    engine::AssetRef<engine::audio::AudioClip> clip;
    float volume = 1;

    const std::shared_ptr<const engine::audio::AudioClip>& Clip() const { return clip.Shared(); }
    float Volume() const { return volume; }

    static void DescribeFields(engine::FieldTable<AudioClipSettings>& f) {
        f.Field("clip", &AudioClipSettings::clip).Field("volume", &AudioClipSettings::volume);
    }
};

struct SoundClipSettings : AudioClipSettings {
    Managers::SoundType type = Managers::SoundType::LevelComplete;

    Managers::SoundType Type() const { return type; }

    static void DescribeFields(engine::FieldTable<SoundClipSettings>& f) {
        f.Base<AudioClipSettings>().Field("type", &SoundClipSettings::type);
    }
};

struct MusicClipSettings : AudioClipSettings {
    Managers::MusicType type = Managers::MusicType::Default;

    Managers::MusicType Type() const { return type; }

    static void DescribeFields(engine::FieldTable<MusicClipSettings>& f) {
        f.Base<AudioClipSettings>().Field("type", &MusicClipSettings::type);
    }
};

struct SoundConfig {
    MusicClipSettings music;
    std::vector<SoundClipSettings> soundClips;

    const MusicClipSettings& Music() const { return music; }
    const std::vector<SoundClipSettings>& SoundClips() const { return soundClips; }

    static void DescribeFields(engine::FieldTable<SoundConfig>& f) {
        f.Field("music", &SoundConfig::music).Field("soundClips", &SoundConfig::soundClips);
    }
};

}  // namespace Orvel::HyperCasualTemplate::Configs
