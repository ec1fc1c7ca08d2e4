#pragma once
// Registers the pool component with the runtime's content types, so scenes can author "ObjectPool".
#include "engine/core/RuntimeFwd.h"
namespace engine {

void RegisterPoolContentTypes(Runtime& runtime);

}  // namespace engine
