#pragma once
// Registration of the physics content: the body, collider and joint components, and the loader of the layer
// table (physics/layers.json), which applies the layer names and the collision matrix to the runtime when
// the game loads it.
#include "engine/core/RuntimeFwd.h"
namespace engine {

void RegisterPhysicsContentTypes(Runtime& runtime);

// Loads and applies physics/layers.json from the runtime's content root, when the file exists. Errors go to
// the diagnostics channel and leave the tables as they were.
void ApplyAuthoredPhysicsLayers(Runtime& runtime);

}  // namespace engine
