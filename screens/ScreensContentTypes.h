#pragma once
// Registers the screens' component types (and the loading screen and rate-us manager) with the runtime's
// content, so scenes and GUI templates can author them by name.
#include "engine/core/RuntimeFwd.h"

namespace Orvel::HyperCasualTemplate::Screens {

void RegisterScreensContentTypes(engine::Runtime& runtime);

}  // namespace Orvel::HyperCasualTemplate::Screens
