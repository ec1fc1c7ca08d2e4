#pragma once
// The tween manager of one runtime (a runtime holder: `Tweens::Of(runtime)`, created on first use). It owns
// every tween in one pooled vector, advances them in place once per frame in the scheduler's Tweens slot
// (phase 6) and allocates nothing per frame once the pool has grown to the peak number of tweens (a
// callback allocates once, when it is set, if it does not fit std::function's small buffer).
//
// Targets are held by weak handle: a tween whose target (or the component it was tied to with SetTarget)
// is destroyed stops at its next step without touching the target or running its callbacks.
// An exception escaping a tween's callback is logged with the target as context; the other tweens go on.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/tween/Tween.h"

namespace engine {

class SceneObject;

class Tweens {
public:
    explicit Tweens(Runtime& runtime);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The runtime's manager, created on first use; null during shutdown.
    static Tweens* Of(Runtime& runtime);

    // --- the common calls, forwarding to the target's runtime ------------------------------------------
    static void Kill(Tween& tween, bool complete = false) { tween.Kill(complete); }
    // Kills every tween of the component (as target or tied with SetTarget); returns how many.
    static int KillAll(Component& target, bool complete = false);
    // Every tween whose target is a component of the object (not its children).
    static int KillAll(SceneObject& target, bool complete = false);
    static int KillAll(IAlphaTarget& target, bool complete = false);
    static bool IsTweening(Component& target);
    static bool IsTweening(SceneObject& target);

    // --- this manager --------------------------------------------------------------------------------
    int KillTweensOf(const Component& target, bool complete);
    int KillTweensOf(const SceneObject& target, bool complete);
    bool HasTweens(const Component& target) const;
    bool HasTweens(const SceneObject& target) const;
    // Tweens created and not yet finished (for tests and diagnostics).
    std::size_t PlayingCount() const;
    // Slots in the pool, playing or free.
    std::size_t Capacity() const { return _tweens.size(); }

private:
    friend class Tween;

    enum class Property : std::uint8_t {
        Position,
        LocalPosition,
        LocalScale,
        Rotation,
        LocalRotation,
        Alpha,
        Value
    };

    struct State {
        Handle<Component> target;  // empty for a free-standing value tween
        IAlphaTarget* alpha = nullptr;
        std::function<void(const Vec4&)> setter;  // value tweens
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        Vec4 from;  // read when the tween starts (after its delay); quaternions as x, y, z, w
        Vec4 to;
        double elapsed = 0;  // seconds of its clock since its first step, delay included
        float duration = 0;
        float delay = 0;
        int loops = 1;
        std::int64_t createdFrame = 0;
        std::uint32_t generation = 1;
        Property property = Property::Value;
        std::int8_t axis = -1;  // -1: all axes; 0..2: x, y or z only
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        rx::TimeDomain domain = rx::TimeDomain::Game;
        bool live = false;
        bool started = false;
        bool hasTarget = false;
        bool physicsStep = false;  // stepped in the fixed steps (SetPhysicsStep)
    };

    Tween Create(Property property, Component* target, Vec4 to, float duration, std::int8_t axis = -1);
    Tween CreateValue(Vec4 from, Vec4 to, float duration, std::function<void(const Vec4&)> setter);
    State* Find(const Tween& tween);
    const State* Find(const Tween& tween) const;
    Tween HandleOf(std::uint32_t index) const;

    // Steps the frame tweens (phase 6) or the physics-step tweens (each fixed step).
    void Advance(bool physicsStep);
    void Step(std::uint32_t index, const rx::FrameTimes& times);
    void Complete(std::uint32_t index);
    void Release(std::uint32_t index);
    bool TargetGone(const State& s) const { return s.hasTarget && !s.target; }
    Vec4 Read(const State& s) const;
    void Apply(State& s, float eased);
    // Eased progress at the end of the last loop: 0 for an even yoyo, else 1.
    static float FinalProgress(const State& s);
    // Runs a stored callback of tween `index` without holding a reference into the pool (the callback may
    // create or kill tweens); puts it back if the tween still lives.
    void RunUpdateCallback(std::uint32_t index);
    void Guard(const std::function<void()>& fn, const Component* context);
    template <class Match>
    int KillMatching(Match match, bool complete);

    Runtime& _runtime;
    std::vector<State> _tweens;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _matches;  // scratch for KillAll
    rx::Scheduler::Ticket _ticket;
    rx::Scheduler::Ticket _fixedTicket;
    std::shared_ptr<Tweens*> _self;
};

}  // namespace engine
