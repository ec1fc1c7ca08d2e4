#pragma once
// Registers the application core's component types (the debug tools) with the runtime's content, so scenes
// can author them by name.
#include "engine/core/RuntimeFwd.h"

namespace Tarnwick::Common::Misc {

void RegisterCoreContentTypes(engine::Runtime& runtime);

}  // namespace Tarnwick::Common::Misc
