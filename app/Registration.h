#pragma once
// Every content type and asset loader of the game, registered on one runtime. Each folder has its own
// registration function; this list calls them all (the game, `validate` and tests use it). Add a folder's
// function here when it gains component or record types.
#include "engine/core/RuntimeFwd.h"

namespace app {

void RegisterAllTypes(engine::Runtime& runtime);

}  // namespace app
