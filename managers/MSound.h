#pragma once
// The sound manager and its contract. MSound plays the sound effects, an optional looped effect and the
// background music, chosen by type from its SoundConfig record, and follows CData.SoundEnabled: channels
// are muted (not stopped) while sound is off, and turning sound on restarts the music from its beginning.
//
// Set-up (when enabled): await CData; bind PlaySound, the music (on every true value of SoundEnabled),
// PlayLoopedSound and StopLoopedSound; register CSound in App::Common() for the life of the runtime
// (RegisterForLife: enabling again re-binds without a duplicate registration); bind the mute rule. Every
// binding but the registration goes into the bag, which disabling clears.
//
// Channels: the three audio channels are authored AudioSource components (in the production scene, children
// of the manager's object, not playing on awake); one-shot effects overlap on the sound channel. A channel
// that is not set is a content error of the scene (reported when it is read, and by `validate`). A looped
// effect or the music whose entry has no clip warns and sets the empty clip, so what looped before stops.
#include <memory>

#include "core/Contract.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "managers/SoundConfig.h"
#include "managers/SoundType.h"
#include "reactive/Command.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"
#include "reactive/Unit.h"

namespace Orvel::HyperCasualTemplate::Managers {

class CData;

class CSound : public Tarnwick::Common::Contract<CSound> {
public:
    Input<rx::Command<SoundType>> PlaySound;
    Input<rx::Command<SoundType>> PlayLoopedSound;
    Input<rx::Command<rx::Unit>> StopLoopedSound;
};

class MSound : public engine::Component {
    ENGINE_TYPE(MSound, engine::Component)

public:
    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // By type: the first SoundClips entry of that type. A type without an entry is a configuration error:
    // std::invalid_argument to the requesting code, and nothing plays.
    void PlaySound(SoundType soundType);
    void PlaySound(const Configs::SoundClipSettings& soundClip);
    void PlayLoopedSound(SoundType soundType);
    void PlayLoopedSound(const Configs::SoundClipSettings& soundClip);
    void PlayMusic(const Configs::MusicClipSettings& musicClip);

    static void DescribeFields(engine::FieldTable<MSound>& f) {
        // All required: without them the set-up cannot register CSound, and start-up would wait for it.
        f.Field("settings", &MSound::settings)
            .Required()
            .Field("musicSource", &MSound::musicSource)
            .Required()
            .Field("soundSource", &MSound::soundSource)
            .Required()
            .Field("loopedSoundSource", &MSound::loopedSoundSource)
            .Required();
    }

    engine::AssetRef<Configs::SoundConfig> settings;
    engine::Handle<engine::audio::AudioSource> musicSource;
    engine::Handle<engine::audio::AudioSource> soundSource;
    engine::Handle<engine::audio::AudioSource> loopedSoundSource;

private:
    rx::Task<> Setup();
    const Configs::SoundClipSettings& Lookup(SoundType soundType) const;
    bool SoundOn() const;
    // Sets the loop clip (volume and looping only when the clip changes) and starts it when sound is on.
    void Loop(engine::audio::AudioSource& channel, const Configs::AudioClipSettings& clip);
    void SetMuted(bool muted);

    std::shared_ptr<CSound> _contract;
    std::shared_ptr<CData> _data;
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
