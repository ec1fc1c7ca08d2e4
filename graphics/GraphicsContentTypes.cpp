#include "graphics/GraphicsContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"
#include "engine/services/QualityLevels.h"
#include "graphics/MShadersWarmUpHelper.h"
#include "graphics/QualityDependent.h"
#include "graphics/QualityManager.h"

namespace Orvel::GameGraphics {

void RegisterGraphicsContentTypes(engine::Runtime& runtime) {
    runtime.Holder<engine::RecordTypes>()->Register<engine::QualityLevels>();
    engine::ComponentTypes& components = *runtime.Holder<engine::ComponentTypes>();
    components.Register<QualityManager>();
    components.Register<QualityDependent>();
    components.Register<MShadersWarmUpHelper>();
}

}  // namespace Orvel::GameGraphics
