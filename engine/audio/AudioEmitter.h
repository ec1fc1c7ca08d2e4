#pragma once
// A sound emitter: a clip with volume, loop and mute, played from the start by Play(), plus any number of
// overlapping one-shots, each at the source volume times its own scale. Changing the volume or mute applies
// to everything the source is playing; muting keeps voices running silently (they end on time). Stop()
// ends the clip and the one-shots. The backend must outlive the source; destroying a source stops its voices.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

class AudioEmitter {
public:
    explicit AudioEmitter(AudioBackend& backend) : backend_(&backend) {}
    ~AudioEmitter();
    AudioEmitter(const AudioEmitter&) = delete;
    AudioEmitter& operator=(const AudioEmitter&) = delete;

    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play()
    bool Loop() const { return loop_; }
    void SetMute(bool mute);
    bool Mute() const { return mute_; }

    void Play();
    void Stop();
    bool IsPlaying() const;  // the clip started by Play(), not the one-shots
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float Effective(float scale) const { return mute_ ? 0.f : volume_ * scale; }
    void ApplyVolumes();

    AudioBackend* backend_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
