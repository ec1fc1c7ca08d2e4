#pragma once
// A component of which one instance exists: found among the loaded objects or created on a persistent
// object named "<full type name> (Singleton)". Its state lives on the current runtime; once the instance is
// destroyed or the application quits (or the runtime shuts down) Instance() warns "[Singleton] Instance
// '<name>' already destroyed. Returning null." and returns null.
#include <mutex>

#include "core/OrvelLog.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common::InfoSystems::SystemImplementation {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        engine::Runtime& runtime = engine::Runtime::Current();
        State* state = runtime.Holder<State>();
        if (!state || state->m_ShuttingDown) {
            Orvel::Utils::OrvelLog::Report(
                engine::LogKind::Warning,
                "[Singleton] Instance '" + engine::TypeNameOf<T>() + "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(state->m_Lock);
        if (!state->m_Instance) {
            T* found = runtime.FindObjectOfType<T>(true);
            if (!found) {
                engine::SceneObject& object = runtime.CreateObject(engine::TypeNameOf<T>() + " (Singleton)");
                found = &object.AddComponent<T>();
                runtime.DontDestroyOnLoad(object);
            }
            state->m_Instance = found;
        }
        return state->m_Instance.Get();
    }

    void OnDestroyed() override { MarkShuttingDown(); }
    void OnApplicationQuit() override { MarkShuttingDown(); }

private:
    struct State {
        bool m_ShuttingDown = false;
        std::mutex m_Lock;
        engine::Handle<T> m_Instance;
    };
    static void MarkShuttingDown() {
        if (auto* state = engine::Runtime::Current().FindHolder<State>())
            state->m_ShuttingDown = true;
    }
};

}  // namespace Tarnwick::Common::InfoSystems::SystemImplementation
