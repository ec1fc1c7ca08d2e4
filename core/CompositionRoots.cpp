/*
 * Keeps the two manager containers and the gameplay root object in holders on the current runtime.
 * Common(), All() and Awake() go through RequireHolder, which turns a null holder into an
 * exception, while Systems() answers null instead.
 */
#include <stdexcept>

#include "core/App.h"
#include "core/Modules.h"

namespace {

struct AppState {
    Tarnwick::Common::Container common;
    engine::Handle<engine::SceneObject> systems;
};

struct ModulesState {
    Tarnwick::Common::Container all;
};

template <class T>
T& RequireHolder(const char* what) {
    T* holder = engine::Runtime::Current().Holder<T>();
    if (!holder)
        throw std::logic_error(std::string(what) + " is gone: the runtime is shutting down");
    return *holder;
}

}  // namespace

namespace Orvel::HyperCasualTemplate {

Tarnwick::Common::Container& App::Common() {
    return RequireHolder<AppState>("App.Common").common;
}

engine::SceneObject* App::Systems() {
    // Looks the state up without requiring it, so asking before Awake or during shutdown does not
    // throw.
    auto* state = engine::Runtime::Current().FindHolder<AppState>();
    return state ? state->systems.Get() : nullptr;
}

void App::Awake() {
    RequireHolder<AppState>("App.Systems").systems = _systems;
}

}  // namespace Orvel::HyperCasualTemplate

namespace Tarnwick::Common::Modules {

Container& Modules::All() {
    return RequireHolder<ModulesState>("Modules.All").all;
}

}  // namespace Tarnwick::Common::Modules
