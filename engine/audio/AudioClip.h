#pragma once
// A sound: 16-bit PCM samples, interleaved by channel, at the clip's own rate. Backends convert to their
// device format when they first play a clip.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    double Duration() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<double>(samples.size()) / channels / static_cast<double>(sampleRate)
                   : 0.0;
    }
};

// Reads a RIFF/WAVE file: PCM 8, 16, 24 or 32 bit, or 32-bit float, 1 or 2 channels (WAVE_FORMAT_EXTENSIBLE
// too). The clip is named after the file without folder and extension. Throws std::runtime_error naming the
// file and what is wrong with it.
AudioClip LoadWav(const std::string& path);
AudioClip ParseWav(std::span<const uint8_t> bytes, const std::string& name);

// Writes 16-bit PCM (what the sound generator produces). Throws std::runtime_error naming the file.
void SaveWav(const std::string& path, const AudioClip& clip);

}  // namespace engine::audio
