/*
 * Simulates playback with a list of voices and a clock. Play() stamps each voice with an end time,
 * and Update() moves the clock and removes the voices that are over; a voice counts as playing for
 * as long as it is in the list.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine::audio {

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    volume = std::clamp(volume, 0.f, 1.f);
    const VoiceId id = next_++;
    // With the clock at 2.0, a 0.5 second clip ends at 2.5. Update() ignores the end of a looping
    // voice.
    voices_.push_back({id, clip, volume, loop, now_ + clip->Duration()});
    if (played_.size() >= kPlayedKept)
        played_.erase(played_.begin(), played_.begin() + kPlayedKept / 2);
    played_.push_back({clip->name, volume, now_, loop});
    ++totalPlayed_;
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.volume = std::clamp(volume, 0.f, 1.f);
        }
    }
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

float SilentAudioBackend::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.f;
}

void SilentAudioBackend::Update(double realTime) {
    // The clock never runs backwards, even if an earlier time is passed in.
    now_ = std::max(now_, realTime);
    std::erase_if(voices_, [&](const Voice& v) { return !v.loop && v.end <= now_; });
}

}  // namespace engine::audio
