/*
 * Runs the tweens of one runtime from a pool of slots. Create or CreateValue fills a slot; two
 * scheduler callbacks call Advance, for the frame and for the fixed step; Step turns elapsed time
 * into eased progress, Apply writes the value, and Complete or Release frees the slot. A handle is
 * an index plus a generation, and Release changes the generation so that old handles stop
 * matching. User callbacks are moved out of their slot and run through Guard, because they may
 * create tweens, and a growing pool invalidates references into it.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {

namespace {
Vec4 FromVec3(Vec3 v) {
    return {v, 0};
}
Vec4 FromQuat(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}
// t is not clamped, so overshooting curves work: from 0 to 10 with t = 1.1 gives 11.
Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
// Writes one axis (or all) of `value` into `current`.
Vec3 Merge(Vec3 current, Vec4 value, std::int8_t axis) {
    if (axis < 0)
        return value.Xyz();
    current[axis] = value.x;
    return current;
}
// The counterpart of Merge: a single axis is stored in x, so axis 1 of (4, 5, 6) becomes (5, 0, 0,
// 0) and can be interpolated against a scalar end value.
Vec4 Pick(Vec3 v, std::int8_t axis) {
    return axis < 0 ? FromVec3(v) : Vec4{v[axis], 0, 0, 0};
}
}  // namespace

// Handles share _self, a pointer to the manager rather than the manager itself, so they do not
// keep it alive.
Tweens::Tweens(Runtime& runtime) : _runtime(runtime), _self(std::make_shared<Tweens*>(this)) {
    _ticket = runtime.Scheduler().Every(rx::Slot::Tweens, [this] { Advance(false); });
    _fixedTicket = runtime.Scheduler().Every(rx::Slot::FixedBeforeSimulation, [this] { Advance(true); });
}

// Clearing the shared pointer turns every outstanding handle into a no-op. The scheduler callbacks
// capture this, so they must be cancelled before the manager goes.
Tweens::~Tweens() {
    *_self = nullptr;
    _runtime.Scheduler().Cancel(_ticket);
    _runtime.Scheduler().Cancel(_fixedTicket);
}

Tweens* Tweens::Of(Runtime& runtime) {
    return runtime.Holder<Tweens>();
}

// --- creation and lookup ---------------------------------------------------------------------------------

Tween Tweens::Create(Property property, Component* target, Vec4 to, float duration, std::int8_t axis) {
    std::uint32_t index;
    // Freed slots are reused before the pool grows, the latest freed first.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_tweens.size());
        _tweens.emplace_back();
    }
    State& s = _tweens[index];
    // The generation has to survive the reset of the slot; otherwise a handle to an earlier tween
    // here could match the new one.
    const std::uint32_t generation = s.generation;
    s = State{};
    s.generation = generation;
    s.live = true;
    s.property = property;
    s.axis = axis;
    s.to = to;
    // A NaN, infinite or negative duration becomes 0, which Step treats as arriving at once.
    s.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    // Step skips a tween until the frame count has passed this value: one created in frame 10
    // first moves in frame 11, which leaves time for its setters.
    s.createdFrame = _runtime.Scheduler().Times().frame;
    if (target) {
        s.target = Handle<Component>(target);
        s.hasTarget = true;
    }
    return HandleOf(index);
}

Tween Tweens::CreateValue(Vec4 from, Vec4 to, float duration, std::function<void(const Vec4&)> setter) {
    Tween tween = Create(Property::Value, nullptr, to, duration);
    // The start value is given here, so Read later returns it unchanged. There is no target until
    // SetTarget supplies one.
    State& s = _tweens[tween._index];
    s.from = from;
    s.setter = std::move(setter);
    return tween;
}

Tween Tweens::HandleOf(std::uint32_t index) const {
    return Tween(_self, index, _tweens[index].generation);
}

// Null for a freed slot and for a slot since reused by another tween. The pointer is good only
// until the pool grows.
Tweens::State* Tweens::Find(const Tween& tween) {
    if (tween._index >= _tweens.size())
        return nullptr;
    State& s = _tweens[tween._index];
    return s.live && s.generation == tween._generation ? &s : nullptr;
}

const Tweens::State* Tweens::Find(const Tween& tween) const {
    return const_cast<Tweens*>(this)->Find(tween);
}

std::size_t Tweens::PlayingCount() const {
    std::size_t n = 0;
    for (const State& s : _tweens)
        n += s.live && !TargetGone(s) ? 1 : 0;
    return n;
}

// --- the frame step --------------------------------------------------------------------------------------

void Tweens::Advance(bool physicsStep) {
    const rx::FrameTimes& times = _runtime.Scheduler().Times();
    // Tweens created during this pass land in free slots or beyond `count`; either way their creation
    // frame keeps them still until the next frame.
    const auto count = static_cast<std::uint32_t>(_tweens.size());
    // The flag sends each tween to one of the two passes, so it does not advance in both.
    for (std::uint32_t i = 0; i < count; ++i)
        if (_tweens[i].physicsStep == physicsStep)
            Step(i, times);
}

void Tweens::Step(std::uint32_t index, const rx::FrameTimes& times) {
    State& s = _tweens[index];
    if (!s.live || s.createdFrame >= times.frame)
        return;
    // The target died since the last step: the slot is freed without running the update or
    // completion callback.
    if (TargetGone(s)) {
        Release(index);
        return;
    }
    // Inside a fixed step the delta is the fixed step (game time).
    s.elapsed +=
        s.domain == rx::TimeDomain::Game || s.physicsStep ? times.deltaTime : times.unscaledDeltaTime;
    // Time beyond the delay counts towards the tween: with a delay of 0.2 and 0.25 elapsed, it
    // starts 0.05 s in.
    const double active = s.elapsed - s.delay;
    if (active < 0)
        return;
    // Read on the first step after the delay, so changes made to the target while waiting are
    // taken as the start.
    if (!s.started) {
        s.from = Read(s);
        s.started = true;
    }

    bool finished = false;
    float eased;
    // Kept apart from the general case, which divides by the duration. A finite tween finishes in
    // this step; an endless one writes its end value on every step.
    if (s.duration <= 0) {
        finished = s.loops != Tween::kEndless;
        eased = finished ? FinalProgress(s) : 1.f;
    } else {
        // With a duration of 0.5 and 0.7 s active, one loop is done and local is 0.4. A yoyo runs
        // odd loops backwards, so it evaluates the curve at 0.6. With two loops, the tween
        // finishes once 1.0 s is reached.
        const double loopsDone = std::floor(active / s.duration);
        if (s.loops != Tween::kEndless && loopsDone >= s.loops) {
            finished = true;
            eased = FinalProgress(s);
        } else {
            const auto local = static_cast<float>((active - loopsDone * s.duration) / s.duration);
            const bool backwards = s.loopType == LoopType::Yoyo && std::fmod(loopsDone, 2.0) == 1.0;
            eased = Evaluate(s.ease, backwards ? 1 - local : local);
        }
    }
    Apply(s, eased);
    RunUpdateCallback(index);
    if (finished && _tweens[index].live && !TargetGone(_tweens[index]))
        Complete(index);
}

// A yoyo with an even loop count ends where it started, so its final progress is 0; with an odd
// count, or any other tween, it is 1.
float Tweens::FinalProgress(const State& s) {
    return s.loopType == LoopType::Yoyo && s.loops != Tween::kEndless && s.loops % 2 == 0 ? 0.f : 1.f;
}

void Tweens::RunUpdateCallback(std::uint32_t index) {
    if (!_tweens[index].onUpdate)
        return;
    const std::uint32_t generation = _tweens[index].generation;
    // Moved out so that the pool may grow or the slot be reused while it runs.
    std::function<void()> fn = std::move(_tweens[index].onUpdate);
    Guard(fn, _tweens[index].target.Get());
    State& s = _tweens[index];
    // Put back only if the same tween still lives in the slot and the callback did not install a
    // new one through OnUpdate. Guard catches exceptions, so a callback that throws is restored
    // too.
    if (s.live && s.generation == generation && !s.onUpdate)
        s.onUpdate = std::move(fn);
}

// The slot is freed before the callback runs, so inside it the tween no longer plays, killing it
// again does nothing, and a new tween may take the slot. The context is fetched first because
// Release resets the target handle.
void Tweens::Complete(std::uint32_t index) {
    std::function<void()> fn = std::move(_tweens[index].onComplete);
    const Component* context = _tweens[index].target.Get();
    Release(index);
    if (fn)
        Guard(fn, context);
}

// Call it once per live slot: a second call would put the index on the free list twice, and two
// tweens would then share it.
void Tweens::Release(std::uint32_t index) {
    State& s = _tweens[index];
    s.live = false;
    // Zero is skipped on wrap-around; it is the generation of a default-constructed Tween.
    if (++s.generation == 0)
        s.generation = 1;
    // Dropping the callbacks and the handle now frees what they hold; the slot is reused by a later tween.
    s.setter = nullptr;
    s.onUpdate = nullptr;
    s.onComplete = nullptr;
    s.target.Reset();
    s.alpha = nullptr;
    _free.push_back(index);
}

// An exception goes to the runtime with the target as context instead of leaving the pass, so the
// remaining tweens still step.
void Tweens::Guard(const std::function<void()>& fn, const Component* context) {
    try {
        fn();
    } catch (...) {
        _runtime.ReportException(std::current_exception(), context);
    }
}

// --- reading and writing the property --------------------------------------------------------------------

namespace {
// Only for the transform properties, whose target is the transform itself.
Transform* TransformOf(const Handle<Component>& target) {
    return static_cast<Transform*>(target.Get());
}
}  // namespace

// Callers check TargetGone first, because the target is dereferenced here without a null test. The
// same holds for Apply, and for the raw alpha pointer, which is valid only while the target
// component lives.
Vec4 Tweens::Read(const State& s) const {
    switch (s.property) {
        case Property::Position:
            return Pick(TransformOf(s.target)->Position(), s.axis);
        case Property::LocalPosition:
            return Pick(TransformOf(s.target)->LocalPosition(), s.axis);
        case Property::LocalScale:
            return Pick(TransformOf(s.target)->LocalScale(), s.axis);
        case Property::Rotation:
            return FromQuat(TransformOf(s.target)->Rotation());
        case Property::LocalRotation:
            return FromQuat(TransformOf(s.target)->LocalRotation());
        case Property::Alpha:
            return {s.alpha->GetAlpha(), 0, 0, 0};
        case Property::Value:
            return s.from;  // given at creation
    }
    return s.from;
}

// Writes the value for one eased progress. The state must be an element of the pool, not a copy,
// since the value case derives the slot index from its address.
void Tweens::Apply(State& s, float eased) {
    switch (s.property) {
        // Merge starts from the present position, not the one at the start, so MoveX and MoveY can
        // run on the same transform without undoing each other. The local position and scale cases
        // work the same way.
        case Property::Position:
            TransformOf(s.target)->SetPosition(
                Merge(TransformOf(s.target)->Position(), Lerp(s.from, s.to, eased), s.axis));
            return;
        case Property::LocalPosition:
            TransformOf(s.target)->SetLocalPosition(
                Merge(TransformOf(s.target)->LocalPosition(), Lerp(s.from, s.to, eased), s.axis));
            return;
        case Property::LocalScale:
            TransformOf(s.target)->SetLocalScale(
                Merge(TransformOf(s.target)->LocalScale(), Lerp(s.from, s.to, eased), s.axis));
            return;
        case Property::Rotation:
            TransformOf(s.target)->SetRotation(Quat::Slerp(ToQuat(s.from), ToQuat(s.to), eased));
            return;
        case Property::LocalRotation:
            TransformOf(s.target)->SetLocalRotation(Quat::Slerp(ToQuat(s.from), ToQuat(s.to), eased));
            return;
        case Property::Alpha:
            s.alpha->SetAlpha(s.from.x + (s.to.x - s.from.x) * eased);
            return;
        case Property::Value: {
            if (!s.setter)
                return;
            // The setter is the user's callback: run it like the update callback, out of the pool.
            std::function<void(const Vec4&)> setter = std::move(s.setter);
            // Value, index, generation and context are all taken before the setter runs;
            // afterwards s may refer to memory the pool has left.
            const Vec4 value = Lerp(s.from, s.to, eased);
            const std::uint32_t index = static_cast<std::uint32_t>(&s - _tweens.data());
            const std::uint32_t generation = s.generation;
            const Component* context = s.target.Get();
            Guard([&] { setter(value); }, context);
            State& after = _tweens[index];
            // Same rule as for the update callback: a slot that was freed or reused meanwhile
            // keeps its own setter.
            if (after.live && after.generation == generation && !after.setter)
                after.setter = std::move(setter);
            return;
        }
    }
}

// --- killing ---------------------------------------------------------------------------------------------

template <class Match>
int Tweens::KillMatching(Match match, bool complete) {
    // Collected first: completion callbacks may start or kill tweens.
    std::vector<std::uint32_t> found;
    // Borrows the member's buffer to avoid an allocation per call. A nested call from a completion
    // callback finds the member empty and works on its own list.
    found.swap(_matches);
    found.clear();
    for (std::uint32_t i = 0; i < _tweens.size(); ++i) {
        const State& s = _tweens[i];
        if (s.live && !TargetGone(s) && match(s))
            found.push_back(i);
    }
    int killed = 0;
    for (std::uint32_t index : found) {
        Tween handle = HandleOf(index);
        if (Find(handle)) {
            handle.Kill(complete);
            ++killed;
        }
    }
    found.clear();
    // Hands the buffer back unless a nested call has already left one at least as large.
    if (_matches.capacity() < found.capacity())
        _matches.swap(found);
    return killed;
}

// Value tweens without a target hold an empty handle and so never match a component.
int Tweens::KillTweensOf(const Component& target, bool complete) {
    return KillMatching([&](const State& s) { return s.target.Get() == &target; }, complete);
}

int Tweens::KillTweensOf(const SceneObject& target, bool complete) {
    return KillMatching([&](const State& s) { return &s.target->GetObject() == &target; }, complete);
}

bool Tweens::HasTweens(const Component& target) const {
    for (const State& s : _tweens) {
        if (s.live && s.target.Get() == &target)
            return true;
    }
    return false;
}

bool Tweens::HasTweens(const SceneObject& target) const {
    for (const State& s : _tweens) {
        // The handle is tested before it is followed, since a value tween need not have a target.
        if (s.live && s.target && &s.target->GetObject() == &target)
            return true;
    }
    return false;
}

// Returns how many tweens were killed, those still in their delay included; 0 when the runtime has
// no manager.
int Tweens::KillAll(Component& target, bool complete) {
    Tweens* tweens = Of(target.GetRuntime());
    return tweens ? tweens->KillTweensOf(target, complete) : 0;
}

int Tweens::KillAll(SceneObject& target, bool complete) {
    Tweens* tweens = Of(target.GetRuntime());
    return tweens ? tweens->KillTweensOf(target, complete) : 0;
}

int Tweens::KillAll(IAlphaTarget& target, bool complete) {
    // Fade stores its target as a component, so the same cross-cast finds its tweens again. This
    // also kills other tweens tied to that component.
    auto* component = dynamic_cast<Component*>(&target);
    return component ? KillAll(*component, complete) : 0;
}

bool Tweens::IsTweening(Component& target) {
    // With no manager to be found there can be no tweens, and the answer is false.
    Tweens* tweens = target.GetRuntime().FindHolder<Tweens>();
    return tweens && tweens->HasTweens(target);
}

bool Tweens::IsTweening(SceneObject& target) {
    Tweens* tweens = target.GetRuntime().FindHolder<Tweens>();
    return tweens && tweens->HasTweens(target);
}

}  // namespace engine
