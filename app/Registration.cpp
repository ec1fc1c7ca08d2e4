#include "app/Registration.h"

#include "engine/content/EngineContentTypes.h"
#include "managers/ManagersContentTypes.h"

namespace app {

void RegisterAllTypes(engine::Runtime& runtime) {
    engine::RegisterEngineContentTypes(runtime);
    Orvel::HyperCasualTemplate::Managers::RegisterManagersContentTypes(runtime);
}

}  // namespace app
