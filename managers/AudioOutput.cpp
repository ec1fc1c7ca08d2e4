/*
 * Connects game channels to the backend of the runtime's audio module; the module is looked up
 * once, on construction, and each channel made later uses that backend.
 */
#include "managers/AudioOutput.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Runtime.h"

namespace Orvel::HyperCasualTemplate::Managers {

namespace {
engine::audio::AudioModule& ModuleOf(engine::Runtime& runtime) {
    if (auto* module = engine::audio::AudioModule::Of(runtime))
        return *module;
    return runtime.AddModule<engine::audio::AudioModule>();
}
}  // namespace

// Keeps a plain pointer, so the backend must outlive this object.
AudioOutput::AudioOutput(engine::Runtime& runtime) : _backend(&ModuleOf(runtime).Backend()) {}

std::unique_ptr<engine::audio::AudioEmitter> AudioOutput::MakeChannel() {
    return std::make_unique<engine::audio::AudioEmitter>(*_backend);
}

}  // namespace Orvel::HyperCasualTemplate::Managers
