#pragma once
// The library's one-instance components (EntitiesContainer, SystemsContainer). Instance() finds the component
// among the loaded objects or creates it on a new object named after the type ("EntitiesContainer") that
// survives scene changes. The state per T (the instance, the lock, the shutting-down flag) lives on the
// current runtime, so a fresh runtime starts with none. Once an instance of T has been destroyed, or the
// application quits, Instance() warns "[Singleton] Instance '<full name>' already destroyed. Returning null."
// and returns null for good.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace RxECS::Core {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        engine::Runtime& runtime = engine::Runtime::Current();
        State* state = runtime.Holder<State>();
        if (!state || state->m_ShuttingDown) {
            runtime.Log().Warning("[Singleton] Instance '" + engine::TypeNameOf<T>() +
                                  "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(state->m_Lock);
        if (!state->m_Instance) {
            T* found = runtime.FindObjectOfType<T>(true);
            if (!found) {
                engine::SceneObject& object = runtime.CreateObject(T::StaticType().Name());
                found = &object.AddComponent<T>();
                runtime.DontDestroyOnLoad(object);
            }
            state->m_Instance = found;
        }
        return state->m_Instance.Get();
    }

    void OnDestroyed() final { MarkShuttingDown(); }
    void OnApplicationQuit() final { MarkShuttingDown(); }

private:
    struct State {
        bool m_ShuttingDown = false;
        std::mutex m_Lock;
        engine::Handle<T> m_Instance;
    };
    void MarkShuttingDown() {
        if (auto* state = GetRuntime().FindHolder<State>())
            state->m_ShuttingDown = true;
    }
};

}  // namespace RxECS::Core
