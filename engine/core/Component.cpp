/*
 * Returns destroyed components to their pools, passes enabled changes on to the runtime and keeps
 * the list of routines a component has running. A routine enters _routines before it first runs
 * and leaves it before it is stopped, so code that runs in between finds the list up to date.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void ComponentDeleter::operator()(Component* component) const {
    ComponentPool* pool = component->_pool;
    if (!pool) {
        delete component;
        return;
    }
    // Taken before the destructor runs, since dynamic_cast needs a live object.
    void* storage = dynamic_cast<void*>(component);  // the whole object, wherever Component sits in it
    component->~Component();
    pool->Free(storage);
}

Component::Component() = default;

Component::~Component() {
    if (_listed || _startQueued)
        _runtime->Unlist(*this);
    StopAllRoutines();
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

std::string_view Component::Name() const {
    return _object ? _object->Name() : std::string_view();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before Awake has run only the flag changes.
    if (_awoken && _runtime)
        _runtime->SyncComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h)
        return {};
    if (!_enabledState || _destroying) {
        // Release handed over the coroutine frame, so it has to be destroyed here.
        h.destroy();
        if (_runtime)
            _runtime->Log().Error("[" + GetType().Name() + "] cannot start a routine on \"" +
                                      std::string(Name()) + "\": the component is not active and enabled",
                                  this);
        return {};
    }
    const std::uint64_t id = _runtime->NextSequence();
    // Listed first because BeginRoutine runs the body at once, and it may finish or stop routines
    // before returning.
    _routines.push_back(h);
    detail::BeginRoutine(h, *_runtime, this, id);
    return RoutineHandle{id};
}

void Component::StopRoutine(RoutineHandle& handle) {
    const auto it = std::find_if(_routines.begin(), _routines.end(),
                                 [&](Routine::CoroutineHandle h) { return h.promise().id == handle.id; });
    // Cleared only after the search, which reads handle.id by reference; a stale handle is emptied
    // too.
    handle = {};
    if (it == _routines.end())
        return;
    const auto h = *it;
    _routines.erase(it);
    detail::StopRoutine(h);
}

void Component::StopAllRoutines() {
    if (_routines.empty())
        return;
    // Moved out so that routines started or stopped during the loop cannot invalidate its
    // iterators.
    auto stopping = std::move(_routines);
    _routines.clear();
    for (auto h : stopping)
        detail::StopRoutine(h);
    if (_routines.empty()) {
        stopping.clear();
        _routines = std::move(stopping);  // keeps the capacity: restarting routines does not allocate
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle && std::any_of(_routines.begin(), _routines.end(),
                                 [&](Routine::CoroutineHandle h) { return h.promise().id == handle.id; });
}

void Component::ForgetRoutine(Routine::CoroutineHandle h) {
    std::erase(_routines, h);
}

}  // namespace engine
