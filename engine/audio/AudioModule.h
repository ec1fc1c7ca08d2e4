#pragma once
// The audio service of a runtime: the engine module that owns the backend every AudioSource plays through
// (SDL_mixer in the window build; the silent recording backend headless, in tests and whenever no device
// opens; both end voices on time, so game code behaves the same). Each frame, in phase 1, it advances the
// backend with the real clock. Clips loaded by path are cached for the runtime's life.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/RuntimeFwd.h"

namespace engine::audio {

class AudioModule final : public EngineModule {
public:
    // Null: the silent backend.
    explicit AudioModule(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioModule() override;

    static AudioModule* Of(Runtime& runtime);

    std::string_view ModuleName() const override { return "audio"; }
    void OnFrameStart(Runtime& runtime) override;

    AudioBackend& Backend() { return *backend_; }

    // A WAV file, loaded once per path. Throws std::runtime_error naming the file when it cannot be read.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& path);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine::audio
