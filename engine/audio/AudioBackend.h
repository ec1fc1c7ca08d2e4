#pragma once
// What plays sounds: the SDL_mixer backend in a window build, the silent backend headless (and whenever no
// audio device opens). A voice is one playing clip; ids are never reused, so asking about a finished or
// stopped voice is safe and answers "not playing". Volumes are 0..1 (clamped).
//
// Clips are shared: a voice keeps its clip alive until it ends.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

using VoiceId = uint32_t;  // 0: none

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning; returns 0 when it could not be played (no clip, nothing free).
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once per frame with the real time since start-up: ends finished voices.
    virtual void Update(double realTime) = 0;
    virtual std::string_view Name() const = 0;
};

}  // namespace engine::audio
