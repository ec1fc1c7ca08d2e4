#pragma once
// Audio through SDL2_mixer: each voice plays on a mixer channel (channels are added when all are busy); a
// clip is converted to the device format once, on its first Play, and kept with the clip until the backend
// closes. Whether a voice still plays is read from its channel, so nothing runs on the audio thread's
// callbacks. Looping voices (the music) loop on their channel.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudioBackend final : public audio::AudioBackend {
public:
    // Null (with the reason in `error`) when no audio device opens.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    audio::VoiceId Play(const std::shared_ptr<const audio::AudioClip>& clip, float volume,
                        bool loop) override;
    void Stop(audio::VoiceId voice) override;
    void SetVolume(audio::VoiceId voice, float volume) override;
    bool IsPlaying(audio::VoiceId voice) const override;
    void Update(double realTime) override;
    std::string_view Name() const override { return "sdl_mixer"; }

private:
    SdlAudioBackend() = default;
    struct Chunk {
        std::shared_ptr<const audio::AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm;  // the converted samples the chunk points into
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const audio::AudioClip>& clip);
    int ChannelOf(audio::VoiceId voice) const;

    int frequency_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    audio::VoiceId next_ = 1;
    std::vector<audio::VoiceId> channelVoice_;  // which voice each mixer channel last started
    std::unordered_map<const audio::AudioClip*, Chunk> chunks_;
};

// The SDL_mixer backend, or the silent backend (same behaviour, no sound) when no device opens; `note`
// receives one line saying which and why.
std::unique_ptr<audio::AudioBackend> CreateAudioBackend(std::string& note);

}  // namespace engine::sdl
