#pragma once
// Registration of the engine's own content types and loaders: the template/level and record loaders, the
// text loader, and the engine's component types. The game's folders each have their own registration
// function; app/Registration.cpp calls them all.
#include "engine/core/RuntimeFwd.h"
namespace engine {

void RegisterEngineContentTypes(Runtime& runtime);

}  // namespace engine
