/*
 * Hooks sounds into content loading: makes the AudioSource component known to the runtime and
 * turns a sound's asset path into a decoded clip.
 */
#include "engine/audio/AudioContentTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"

namespace engine::audio {

void RegisterAudioContentTypes(Runtime& runtime) {
    runtime.Holder<ComponentTypes>()->Register<AudioSource>();
    runtime.Holder<Assets>()->RegisterLoader(ContentKind::Sound, [](AssetLoad& load) -> LoadedAsset {
        const ContentRoot::Resolved file = load.Root().Resolve(load.AssetPath());
        if (!file.file) {
            load.Error(file.error);
            return {};
        }
        // LoadWav throws on a file it cannot open or parse; catching here turns that into an error
        // on this load and an empty asset.
        try {
            return LoadedAsset::Of<AudioClip>(
                std::make_shared<const AudioClip>(LoadWav(file.file->string())));
        } catch (const std::exception& error) {
            load.Error(error.what());
            return {};
        }
    });
}

}  // namespace engine::audio
