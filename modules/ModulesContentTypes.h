#pragma once
// Registration of the content types of the service modules (records and components), called from app/ and
// tests.
#include "engine/core/RuntimeFwd.h"

namespace Tarnwick::Common::Modules {

void RegisterModulesContentTypes(engine::Runtime& runtime);

}  // namespace Tarnwick::Common::Modules
