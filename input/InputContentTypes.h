#pragma once
// Registration of the input manager's component types, called from app/ and tests.
#include "engine/core/RuntimeFwd.h"

namespace Tarnwick::Common::Modules::Input {

void RegisterInputContentTypes(engine::Runtime& runtime);

}  // namespace Tarnwick::Common::Modules::Input
