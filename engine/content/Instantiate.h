#pragma once
// Instantiate: the one copy routine for templates and live trees. It copies every object (name, active
// flag, layer, tag, local pose, children in order) and every component (constructed by its registered
// type, enabled flag and fields copied through the field table); references that point inside the copied
// tree are remapped to the copies, all others are kept. The copy's root keeps the original's name.
//
// The copy is built dormant, then attached in one go: under `parent` if given, else as a root of the active
// scene. If it lands active in the hierarchy, the creation steps of all its components run first, then the
// enable steps (a copy whose root is inactive, or whose parent is, runs nothing yet).
//
//   SceneObject& ball = engine::Instantiate(runtime, ballTemplate->Root(), pool, spawnPos, Quat::Identity());
//
// Every component type in the tree must be registered in the runtime's ComponentTypes; otherwise
// std::invalid_argument names the type and nothing is created.
#include <memory>

#include "engine/content/Template.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

namespace engine {

// Copy with the original's local pose.
SceneObject& Instantiate(Runtime& runtime, const SceneObject& original, SceneObject* parent = nullptr);
// Copy placed at a world position and rotation.
SceneObject& Instantiate(Runtime& runtime, const SceneObject& original, SceneObject* parent, Vec3 position,
                         Quat rotation);
inline SceneObject& Instantiate(Runtime& runtime, const Template& t, SceneObject* parent = nullptr) {
    return Instantiate(runtime, t.Root(), parent);
}
inline SceneObject& Instantiate(Runtime& runtime, const Template& t, SceneObject* parent, Vec3 position,
                                Quat rotation) {
    return Instantiate(runtime, t.Root(), parent, position, rotation);
}

// The copy as a dormant tree (in no scene), for callers that attach it themselves.
std::unique_ptr<SceneObject> CopyTree(Runtime& runtime, const SceneObject& original);

}  // namespace engine
