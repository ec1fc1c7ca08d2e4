/*
 * Fills the runtime's type registries with what the managers need: record types first, then
 * components, then a loader for sounds if none is there. All three steps reach their registry
 * through a holder of the same runtime, so the function keeps no state of its own.
 */
#include "managers/ManagersContentTypes.h"

#include "engine/audio/AudioContentTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MRateUs.h"
#include "managers/MSound.h"

namespace Orvel::HyperCasualTemplate::Managers {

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
    components.Register<MRateUs>();

    // Only this step is conditional: a sound loader that is already registered stays in place and
    // the engine's audio registration is skipped.
    auto& assets = *runtime.Holder<engine::Assets>();
    // The sound records reference WAV assets: make sure the engine's audio types are there.
    if (!assets.HasLoader(engine::ContentKind::Sound))
        engine::audio::RegisterAudioContentTypes(runtime);
}

}  // namespace Orvel::HyperCasualTemplate::Managers
