#pragma once
// Where the game's audio channels play (`runtime.Holder<AudioOutput>()`): the runtime's audio module
// (SDL_mixer in the window build, the silent recording backend headless and in tests). The holder adds the
// module when the application has not.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/RuntimeFwd.h"

namespace Orvel::HyperCasualTemplate::Managers {

class AudioOutput {
public:
    explicit AudioOutput(engine::Runtime& runtime);

    engine::audio::AudioBackend& Backend() { return *_backend; }

    // A new channel (clip, volume, loop, mute, one-shots) over the backend.
    std::unique_ptr<engine::audio::AudioEmitter> MakeChannel();

private:
    engine::audio::AudioBackend* _backend;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
