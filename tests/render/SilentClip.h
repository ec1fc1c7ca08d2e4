#pragma once
// A silent clip of the given length at 1 kHz: what the audio tests play through the silent backend.
#include <cstddef>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline std::shared_ptr<const engine::audio::AudioClip> Clip(const char* name, double seconds) {
    auto c = std::make_shared<engine::audio::AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<std::size_t>(seconds * 1000), 0);
    return c;
}

}  // namespace audiotest
