/*
 * Plays one-shot sounds, one looped sound and music on three separate audio sources, following the
 * commands of CSound and the player's sound setting in CData. Sound types are resolved to clip
 * settings by Lookup; looped sounds and music then share Loop. The setting acts twice: SoundOn
 * stops new playback from starting, and SetMuted silences what is already playing.
 */
#include "managers/MSound.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/ContractExtension.h"
#include "core/OrvelLog.h"
#include "core/RegisterForLife.h"
#include "engine/core/Runtime.h"
#include "managers/AudioOutput.h"
#include "managers/MData.h"
#include "reactive/Awaitables.h"

namespace Orvel::HyperCasualTemplate::Managers {

using Orvel::Utils::OrvelLog;

void MSound::Awake() {
    // The channels play through the runtime's audio module; the holder adds one when the application has not.
    GetRuntime().Holder<AudioOutput>();
}

void MSound::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("MSound.OnEnable");
}

void MSound::OnDisabled() {
    _lifetimeDisposables.Clear();
}

rx::Task<> MSound::Setup() {
    _contract = Tarnwick::Common::Extensions::Get<CSound>(this, "");
    // The records are checked before the first wait, so a wrongly configured component fails
    // before it subscribes or registers anything. The callbacks below dereference them without a
    // check.
    if (!settings)
        throw std::invalid_argument("[MSound] settings: no SoundConfig record is set");
    if (!musicSource || !soundSource || !loopedSoundSource)
        throw std::invalid_argument(
            "[MSound] musicSource, soundSource and loopedSoundSource must all be set");
    _data = co_await AwaitContract<CData>(App::Common());
    _lifetimeDisposables.Add(_contract->PlaySound.Subscribe([this](SoundType type) { PlaySound(type); }));
    // The property replays its value on subscription, so music starts during set-up if sound is
    // on, and again at each later change to on. Changes to off are filtered out here and handled
    // by the mute subscription below.
    _lifetimeDisposables.Add(_data->SoundEnabled.Where([](bool on) { return on; }).Subscribe([this](bool) {
        PlayMusic(settings->Music());
    }));
    _lifetimeDisposables.Add(
        _contract->PlayLoopedSound.Subscribe([this](SoundType type) { PlayLoopedSound(type); }));
    _lifetimeDisposables.Add(
        _contract->StopLoopedSound.Subscribe([this](rx::Unit) { loopedSoundSource->Stop(); }));
    // Stays registered for the life of the runtime; a second enable finds its own contract registered and
    // goes on binding (a plain Register would refuse the duplicate and end the set-up here).
    Tarnwick::Common::Modules::RegisterForLife(App::Common(), _contract);
    _lifetimeDisposables.Add(_data->SoundEnabled.Subscribe([this](bool on) { SetMuted(!on); }));
}

// Also false until Setup has obtained CData, so an early play call stays silent instead of reading
// a null contract.
bool MSound::SoundOn() const {
    return _data && _data->SoundEnabled.Value();
}

// Returns the first entry of the type, so a later duplicate has no effect. A type without an entry
// throws, whereas an entry without a clip is returned and left to the callers to report.
const Configs::SoundClipSettings& MSound::Lookup(SoundType soundType) const {
    if (settings) {
        for (const auto& entry : settings->SoundClips()) {
            if (entry.Type() == soundType)
                return entry;
        }
    }
    throw std::invalid_argument(fmt::format("[MSound] no sound clip is configured for {0} ({1})",
                                            NameOf(soundType),
                                            settings ? settings.Path() : "no SoundConfig"));
}

void MSound::PlaySound(SoundType soundType) {
    PlaySound(Lookup(soundType));
}

void MSound::PlaySound(const Configs::SoundClipSettings& soundClip) {
    if (!soundClip.Clip()) {
        OrvelLog::LogWarning(fmt::format("[MSound] {0} sound is missing", NameOf(soundClip.Type())), this);
        return;
    }
    // With sound off the one-shot is dropped, not queued for when sound returns.
    if (SoundOn())
        soundSource->PlayOneShot(soundClip.Clip(), soundClip.Volume());
}

void MSound::PlayLoopedSound(SoundType soundType) {
    PlayLoopedSound(Lookup(soundType));
}

void MSound::PlayLoopedSound(const Configs::SoundClipSettings& soundClip) {
    if (!soundClip.Clip())
        OrvelLog::LogWarning(fmt::format("[MSound] {0} sound is missing", NameOf(soundClip.Type())), this);
    Loop(*loopedSoundSource, soundClip);
}

void MSound::PlayMusic(const Configs::MusicClipSettings& musicClip) {
    if (!musicClip.Clip())
        OrvelLog::LogWarning(fmt::format("[MSound] {0} music is missing", NameOf(musicClip.Type())), this);
    Loop(*musicSource, musicClip);
}

// A missing clip is set like any other: the channel then plays nothing, and what it looped before stops.
void MSound::Loop(engine::audio::AudioSource& channel, const Configs::AudioClipSettings& clip) {
    // Clip, volume and looping are set only when the clip changes; asking for the current clip
    // again leaves them alone and just calls Play. With sound off the channel is still prepared
    // but not started.
    if (channel.Clip() != clip.Clip()) {
        channel.SetClip(clip.Clip());
        channel.SetVolume(clip.Volume());
        channel.SetLoop(true);
    }
    if (SoundOn())
        channel.Play();
}

// Mutes without stopping, so the channels keep their clips while sound is off.
void MSound::SetMuted(bool muted) {
    musicSource->SetMute(muted);
    soundSource->SetMute(muted);
    loopedSoundSource->SetMute(muted);
}

}  // namespace Orvel::HyperCasualTemplate::Managers
