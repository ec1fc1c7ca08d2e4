/*
 * Registers DebugTools in the ComponentTypes held by the runtime passed in, rather than by the
 * current one.
 */
#include "core/CoreContentTypes.h"

#include "core/DebugTools.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Misc {

void RegisterCoreContentTypes(engine::Runtime& runtime) {
    runtime.Holder<engine::ComponentTypes>()->Register<DebugTools>();
}

}  // namespace Tarnwick::Common::Misc
