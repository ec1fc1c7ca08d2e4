#include "app/Registration.h"

#include "engine/content/EngineContentTypes.h"

namespace app {

void RegisterAllTypes(engine::Runtime& runtime) {
    engine::RegisterEngineContentTypes(runtime);
}

}  // namespace app
