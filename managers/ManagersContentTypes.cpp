#include "managers/ManagersContentTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MSound.h"

namespace Orvel::HyperCasualTemplate::Managers {

namespace {
engine::LoadedAsset LoadWavClip(engine::AssetLoad& load) {
    const engine::ContentRoot::Resolved file = load.Root().Resolve(load.AssetPath());
    if (!file.file) {
        load.Error(file.error);
        return {};
    }
    try {
        return engine::LoadedAsset::Of<engine::audio::AudioClip>(
            std::make_shared<const engine::audio::AudioClip>(engine::audio::LoadWav(file.file->string())));
    } catch (const std::exception& error) {
        load.Error(error.what());
        return {};
    }
}
}  // namespace

void RegisterManagersContentTypes(engine::Runtime& runtime) {
    auto& records = *runtime.Holder<engine::RecordTypes>();
    records.Register<Configs::CoreConfig>();
    records.Register<Configs::CollectionPageConfig>();
    records.Register<Configs::SoundConfig>();

    auto& components = *runtime.Holder<engine::ComponentTypes>();
    components.Register<MConfig>();
    components.Register<MData>();
    components.Register<MSound>();
    components.Register<MCollection>();

    auto& assets = *runtime.Holder<engine::Assets>();
    if (!assets.HasLoader(engine::ContentKind::Sound))
        assets.RegisterLoader(engine::ContentKind::Sound, LoadWavClip);
}

}  // namespace Orvel::HyperCasualTemplate::Managers
