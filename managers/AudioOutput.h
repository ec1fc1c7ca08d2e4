#pragma once
// Where the game's audio channels play: the runtime's audio backend (`runtime.Holder<AudioOutput>()`).
// The silent recording backend unless the application installs a device backend (SDL_mixer) before the
// first channel is made. Each frame, in phase 1, the backend is advanced with the real clock so voices end
// on time. When the engine grows its own audio module this holder forwards to it.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEmitter.h"

namespace engine {
class Runtime;
}

namespace Orvel::HyperCasualTemplate::Managers {

class AudioOutput {
public:
    explicit AudioOutput(engine::Runtime& runtime);

    // Throws std::logic_error once a channel was made (its voices would belong to the old backend).
    void UseBackend(std::unique_ptr<engine::audio::AudioBackend> backend);
    engine::audio::AudioBackend& Backend() { return *_backend; }

    // A new channel (clip, volume, loop, mute, one-shots) over the backend.
    std::unique_ptr<engine::audio::AudioEmitter> MakeChannel();

private:
    std::unique_ptr<engine::audio::AudioBackend> _backend;
    bool _channelsMade = false;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
