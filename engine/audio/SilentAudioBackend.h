#pragma once
// An audio backend without a device: voices start, last exactly their clip's duration (or until stopped,
// when looping) and end in Update(), as on a real device, so game code that waits for a sound behaves the
// same. Every Play is recorded (clip name, volume, time) for tests and headless reports; the record keeps
// the latest plays only (at least kPlayedKept / 2 of them, dropping the older half when it is full), so a
// long headless run does not grow with every sound it ever played. TotalPlayed counts them all.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

struct PlayRecord {
    std::string clip;
    float volume = 0;
    double time = 0;  // the backend's clock when it started
    bool loop = false;
};

class SilentAudioBackend final : public AudioBackend {
public:
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(double realTime) override;
    std::string_view Name() const override { return "silent"; }

    double Now() const { return now_; }
    size_t PlayingCount() const { return voices_.size(); }
    float VolumeOf(VoiceId voice) const;  // 0 when not playing
    static constexpr size_t kPlayedKept = 4096;
    const std::vector<PlayRecord>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    size_t TotalPlayed() const { return totalPlayed_; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        double end;
    };
    const Voice* Find(VoiceId id) const;

    VoiceId next_ = 1;
    double now_ = 0;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_;
    size_t totalPlayed_ = 0;
};

}  // namespace engine::audio
