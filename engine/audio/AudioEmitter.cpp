/*
 * Drives one main voice and a list of one-shot voices on a shared backend. Volume and mute changes
 * are pushed to the voice ids held here, while clip and loop are only read when Play() starts a
 * new voice.
 */
#include "engine/audio/AudioEmitter.h"

#include <algorithm>

namespace engine::audio {

AudioEmitter::~AudioEmitter() {
    Stop();
}

void AudioEmitter::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    ApplyVolumes();
}

void AudioEmitter::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolumes();
}

void AudioEmitter::ApplyVolumes() {
    if (main_ != 0) {
        backend_->SetVolume(main_, Effective(1));
    }
    for (const OneShot& s : oneShots_) {
        backend_->SetVolume(s.voice, Effective(s.scale));
    }
}

void AudioEmitter::Play() {
    if (main_ != 0) {
        backend_->Stop(main_);
    }
    // A refused start returns 0, which leaves the emitter reading as not playing.
    main_ = backend_->Play(clip_, Effective(1), loop_);
}

void AudioEmitter::Stop() {
    if (main_ != 0) {
        backend_->Stop(main_);
        main_ = 0;
    }
    for (const OneShot& s : oneShots_) {
        backend_->Stop(s.voice);
    }
    oneShots_.clear();
}

bool AudioEmitter::IsPlaying() const {
    return main_ != 0 && backend_->IsPlaying(main_);
}

void AudioEmitter::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    // Finished one-shots are dropped only here and in Stop(); without this the list would grow
    // with each sound.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend_->IsPlaying(s.voice); });
    volumeScale = std::max(volumeScale, 0.f);
    if (const VoiceId voice = backend_->Play(clip, Effective(volumeScale), false); voice != 0) {
        oneShots_.push_back({voice, volumeScale});
    }
}

}  // namespace engine::audio
