/*
 * Keeps the component's settings in its own fields and mirrors them into an emitter that is
 * created on first play. Until then the setters change only the fields, and the emitter picks them
 * up when it is made. Enabling may start the clip; disabling stops the main voice and the
 * one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"
#include "engine/core/Runtime.h"

namespace engine::audio {

// Returns null without an audio module, and looks again on the next call; the flag limits the
// warning to one per component.
AudioEmitter* AudioSource::Emitter() {
    if (!emitter_) {
        AudioModule* module = AudioModule::Of(GetRuntime());
        if (!module) {
            if (!warnedNoModule_) {
                warnedNoModule_ = true;
                GetRuntime().Log().Warning("AudioSource on '" + std::string(GetObject().Name()) +
                                           "' has no audio module to play through; it stays silent");
            }
            return nullptr;
        }
        emitter_ = std::make_unique<AudioEmitter>(module->Backend());
        // Copies over what was set before the emitter existed. A new setting has to be added here
        // as well as in its setter.
        emitter_->SetClip(clip_.Shared());
        emitter_->SetVolume(volume_);
        emitter_->SetLoop(loop_);
        emitter_->SetMute(mute_);
    }
    return emitter_.get();
}

void AudioSource::OnEnabled() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = AssetRef<AudioClip>("", std::move(clip));
    if (emitter_) {
        emitter_->SetClip(clip_.Shared());
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (emitter_) {
        emitter_->SetVolume(volume_);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (emitter_) {
        emitter_->SetLoop(loop_);
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (emitter_) {
        emitter_->SetMute(mute_);
    }
}

void AudioSource::Play() {
    if (AudioEmitter* e = Emitter()) {
        e->Play();
    }
}

// Uses the field rather than Emitter(), so stopping a source that never played neither creates an
// emitter nor logs the warning.
void AudioSource::Stop() {
    if (emitter_) {
        emitter_->Stop();
    }
}

bool AudioSource::IsPlaying() const {
    return emitter_ && emitter_->IsPlaying();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (AudioEmitter* e = Emitter()) {
        e->PlayOneShot(clip, volumeScale);
    }
}

void AudioSource::DescribeFields(FieldTable<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
}

}  // namespace engine::audio
