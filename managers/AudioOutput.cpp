#include "managers/AudioOutput.h"

#include <stdexcept>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Runtime.h"

namespace Orvel::HyperCasualTemplate::Managers {

namespace {
class AudioOutputModule final : public engine::EngineModule {
public:
    std::string_view ModuleName() const override { return "game audio output"; }
    void OnFrameStart(engine::Runtime& runtime) override {
        if (auto* output = runtime.FindHolder<AudioOutput>())
            output->Backend().Update(runtime.Time().RealTime());
    }
};
}  // namespace

AudioOutput::AudioOutput(engine::Runtime& runtime)
    : _backend(std::make_unique<engine::audio::SilentAudioBackend>()) {
    runtime.AddModule<AudioOutputModule>();
}

void AudioOutput::UseBackend(std::unique_ptr<engine::audio::AudioBackend> backend) {
    if (_channelsMade)
        throw std::logic_error("the audio backend cannot change once channels play through it");
    if (!backend)
        throw std::invalid_argument("AudioOutput::UseBackend: backend is null");
    _backend = std::move(backend);
}

std::unique_ptr<engine::audio::AudioEmitter> AudioOutput::MakeChannel() {
    _channelsMade = true;
    return std::make_unique<engine::audio::AudioEmitter>(*_backend);
}

}  // namespace Orvel::HyperCasualTemplate::Managers
