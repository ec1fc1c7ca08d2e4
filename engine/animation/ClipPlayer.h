#pragma once
// Applies one clip to an object tree: binds each curve to its target object once (by path), samples the pose
// at a time, and fires the events a span of play time crossed. Shared by Animator and Animation.
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/EngineObject.h"

namespace engine {
class SceneObject;
class Component;
}  // namespace engine

namespace engine::anim {

class ClipPlayer {
public:
    // Resolves the curves against `root` (reusing its storage). Curves whose path finds nothing are skipped;
    // `missing` receives each of them (for a warning).
    void Bind(const AnimationClip* clip, SceneObject& root, std::vector<std::string>* missing = nullptr);
    const AnimationClip* Clip() const { return _clip; }

    // The time inside the clip for a play time, by the clip's wrap mode.
    static float WrapTime(const AnimationClip& clip, float playTime);
    // Samples the curves at clip time `t`.
    void Sample(float t);
    // Fires the events with a play time in (from, to] (and at `from` itself when `includeFrom`), unrolling
    // loops of looping clips. `owner` reports exceptions; returns events nobody handled via `unhandled`.
    void FireEvents(float from, float to, bool includeFrom, Component& owner,
                    std::vector<std::string>* unhandled = nullptr);

private:
    struct Bound {
        const AnimationCurve* curve;
        Handle<SceneObject> target;
    };
    void Dispatch(const AnimationEvent& e, Component& owner, std::vector<std::string>* unhandled);

    const AnimationClip* _clip = nullptr;
    Handle<SceneObject> _root;
    std::vector<Bound> _bound;
};

}  // namespace engine::anim
