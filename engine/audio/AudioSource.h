#pragma once
// A sound-emitting component: a clip with volume, loop and mute, played from its start by Play() (and by
// enabling the component when `playOnAwake` is set), plus overlapping one-shots at the source volume times
// their own scale (see AudioEmitter). It plays through the runtime's AudioModule; without one it stays
// silent and says so once in the log. Disabling the component stops what it plays; destroying it too.
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace engine::audio {

class AudioSource : public Component {
    ENGINE_TYPE(AudioSource, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_.Shared(); }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    void Play();
    void Stop();
    bool IsPlaying() const;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);

    static void DescribeFields(FieldTable<AudioSource>& f);

private:
    // The emitter over the module's backend, made on first use; null without an audio module.
    AudioEmitter* Emitter();

    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    std::unique_ptr<AudioEmitter> emitter_;
    bool warnedNoModule_ = false;
};

}  // namespace engine::audio
