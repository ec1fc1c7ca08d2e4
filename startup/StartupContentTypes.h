#pragma once
// Registration of the start-up types (the loading screen), called from app/ and tests.
#include "engine/core/RuntimeFwd.h"

namespace Orvel::HyperCasualTemplate::Initialization {

void RegisterStartupContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::HyperCasualTemplate::Initialization
