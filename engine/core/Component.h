#pragma once
// Components: behaviour attached to a scene object. The engine calls the handlers below in the order the
// lifecycle fixes (engine/core/README.md):
//   Awake        creation step: once, the first time the object is active in the hierarchy (enabled or not)
//   OnEnabled    each time it becomes enabled while its object is active in the hierarchy
//   Start        once, before its first FixedUpdate or Update
//   Update / FixedUpdate / LateUpdate   while enabled and active (only if the class overrides them)
//   OnDisabled   each time it stops being enabled-and-active, and before destruction
//   OnDestroyed  once when destroyed, only if Awake ran
//   OnApplicationQuit   the quit notice, before everything is destroyed
// The handlers are public virtuals so framework bases can seal them with `final` and offer their own hooks.
// Whether a class has per-frame handlers is detected at compile time from its ENGINE_TYPE declaration: only
// components whose class (or a base below Component) declares Update/FixedUpdate/LateUpdate are put in the
// per-frame lists, so a component without them costs nothing per frame.
//
// Components are made only by their scene object (AddComponent) or the runtime (an object's first transform),
// in the runtime's pool for their exact type (engine/core/ComponentPool.h), and owned through ComponentPtr.
// Knowing the exact type at creation also gives each component its FrameCalls: direct calls to its class's
// per-frame handlers, which the per-frame lists store next to the component pointer.
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentPool.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeFwd.h"
#include "reactive/Lifetime.h"

namespace engine {

class SceneObject;
class Transform;
class Component;

// How the per-frame lists call the handlers of one exact component type: the phase bits (PhaseBits) of the
// handlers its class declares and a call for each. One immutable table per type, like its vtable.
struct FrameCalls {
    using Call = void (*)(Component*);
    std::uint32_t phases = 0;
    Call update = nullptr;
    Call fixedUpdate = nullptr;
    Call lateUpdate = nullptr;
};

// Destroys a component and returns its storage to the pool it came from.
struct ComponentDeleter {
    void operator()(Component* component) const;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

class Component : public EngineObject {
    ENGINE_TYPE(Component, EngineObject)

public:
    ~Component() override;

    // --- engine handlers --------------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnabled() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationQuit() {}

    // --- where it lives ---------------------------------------------------------------------------------
    SceneObject& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const { return *_runtime; }
    std::string_view Name() const override;

    // --- state ------------------------------------------------------------------------------------------
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and its enable step has run.
    bool IsActiveAndEnabled() const { return _enabledState; }
    // True once Destroy was called (it keeps working until the end of the frame).
    bool IsDestroyPending() const { return _destroyPending; }
    // The component's lifetime: ends when it is destroyed. Tasks and callbacks kept outside a bag bind here.
    rx::LifetimeRef Lifetime() const { return _lifetime.Ref(); }
    // Creation order; the stable execution order within a phase.
    std::uint64_t Sequence() const { return _sequence; }

    // --- lookups on its object (see SceneObject) --------------------------------------------------------
    template <class T>
    T* GetComponent() const;

    // --- per-frame routines -----------------------------------------------------------------------------
    // Runs `routine` at once up to its first wait. A component that is not active and enabled cannot run
    // routines: the routine is discarded and an error logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    std::size_t RoutineCount() const { return _routines.size(); }

protected:
    Component();

private:
    friend class SceneObject;
    friend class Runtime;
    friend struct ComponentDeleter;
    friend void detail::FinishRoutine(Routine::CoroutineHandle);
    void ForgetRoutine(Routine::CoroutineHandle h);

    // A T in its pool, with T's frame calls.
    template <class T, class... Args>
    static std::pair<ComponentPtr, T*> Create(ComponentPools& pools, Args&&... args);

    SceneObject* _object = nullptr;
    Runtime* _runtime = nullptr;
    ComponentPool* _pool = nullptr;  // null: plain heap storage
    const FrameCalls* _frameCalls = &kNoFrameCalls;
    std::uint64_t _sequence = 0;
    bool _enabled = true;
    bool _awoken = false;        // creation step ran
    bool _enabledState = false;  // enable step ran and no disable step since
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    bool _destroying = false;
    bool _destroyedCalled = false;
    std::uint8_t _listed = 0;  // PhaseBits of the per-frame lists it is in
    std::vector<Routine::CoroutineHandle> _routines;
    rx::Lifetime _lifetime;

    static constexpr FrameCalls kNoFrameCalls{};
};

namespace detail {
// True when T (or a class between Component and T) declares the handler; an inaccessible name means a
// derived class redeclared it (the Component ones are public), which counts as declared.
#define ENGINE_DETAIL_DECLARES(Handler)                                                     \
    template <class T>                                                                      \
    constexpr bool Declares##Handler() {                                                    \
        if constexpr (requires { &T::Handler; })                                            \
            return !std::is_same_v<decltype(&T::Handler), void (::engine::Component::*)()>; \
        else                                                                                \
            return true;                                                                    \
    }
ENGINE_DETAIL_DECLARES(Update)
ENGINE_DETAIL_DECLARES(FixedUpdate)
ENGINE_DETAIL_DECLARES(LateUpdate)
#undef ENGINE_DETAIL_DECLARES
}  // namespace detail

template <class T>
requires std::is_base_of_v<Component, T>
constexpr std::uint32_t EnginePhasesOf(const T*) {
    return (detail::DeclaresUpdate<T>() ? kPhaseUpdate : 0u) |
           (detail::DeclaresFixedUpdate<T>() ? kPhaseFixedUpdate : 0u) |
           (detail::DeclaresLateUpdate<T>() ? kPhaseLateUpdate : 0u);
}

namespace detail {
// The calls are made only on objects whose exact type is T, so naming T's handler calls what the virtual
// call would, without reading the object's vtable. A handler T redeclared as private (or a virtual base)
// leaves only the virtual call.
#define ENGINE_DETAIL_FRAME_CALL(Handler)                                            \
    template <class T>                                                               \
    void Call##Handler(Component* c) {                                               \
        if constexpr (requires(Component * p) { static_cast<T*>(p)->T::Handler(); }) \
            static_cast<T*>(c)->T::Handler();                                        \
        else                                                                         \
            c->Handler();                                                            \
    }
ENGINE_DETAIL_FRAME_CALL(Update)
ENGINE_DETAIL_FRAME_CALL(FixedUpdate)
ENGINE_DETAIL_FRAME_CALL(LateUpdate)
#undef ENGINE_DETAIL_FRAME_CALL

template <class T>
inline constexpr FrameCalls kFrameCallsOf{EnginePhasesOf(static_cast<const T*>(nullptr)),
                                          DeclaresUpdate<T>() ? &CallUpdate<T> : nullptr,
                                          DeclaresFixedUpdate<T>() ? &CallFixedUpdate<T> : nullptr,
                                          DeclaresLateUpdate<T>() ? &CallLateUpdate<T> : nullptr};
}  // namespace detail

template <class T, class... Args>
std::pair<ComponentPtr, T*> Component::Create(ComponentPools& pools, Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component type must derive from engine::Component");
    ComponentPool& pool = pools.For<T>();
    void* slot = pool.Allocate();
    T* object;
    try {
        object = ::new (slot) T(std::forward<Args>(args)...);
    } catch (...) {
        pool.Free(slot);
        throw;
    }
    Component& c = *object;
    c._pool = &pool;
    c._frameCalls = &detail::kFrameCallsOf<T>;
    return {ComponentPtr(&c), object};
}

}  // namespace engine

#include "engine/core/SceneObject.h"
