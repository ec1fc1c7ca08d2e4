#pragma once
// Registration of the managers' content: the configuration record types (CoreConfig, CollectionPageConfig,
// SoundConfig), the four manager components (MConfig, MData, MSound, MCollection), and the loader of
// sounds/ WAV files when the engine has not registered one. Call after engine::RegisterEngineContentTypes.
#include "engine/core/RuntimeFwd.h"

namespace Orvel::HyperCasualTemplate::Managers {

void RegisterManagersContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::HyperCasualTemplate::Managers
