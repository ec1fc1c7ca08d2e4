/*
 * Owns the backend, moves its clock once per frame, and keeps the clips it has loaded by path.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"

namespace engine::audio {

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioModule::~AudioModule() = default;

AudioModule* AudioModule::Of(Runtime& runtime) {
    return runtime.FindModule<AudioModule>();
}

void AudioModule::OnFrameStart(Runtime& runtime) {
    backend_->Update(runtime.Time().RealTime());
}

std::shared_ptr<const AudioClip> AudioModule::LoadClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) {
        return it->second;
    }
    // LoadWav throws before anything is stored, so a failed path is not cached and the next call
    // reads the file again.
    auto clip = std::make_shared<const AudioClip>(LoadWav(path));
    clips_.emplace(path, clip);
    return clip;
}

}  // namespace engine::audio
