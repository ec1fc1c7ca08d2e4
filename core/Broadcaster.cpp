/*
 * Stores listeners by integer code, in one map for global events and one per scene object, and
 * calls them on request. Both kinds share the same Add, Remove and Dispatch helpers. Removal drops
 * a list once it is empty, and a target once it has no lists left, so a code found in a map has at
 * least one listener.
 */
#include "core/Broadcaster.h"

#include "engine/core/Runtime.h"

namespace Orvel::Utils {

Broadcaster* Broadcaster::Instance() {
    return engine::Runtime::Current().Holder<Broadcaster>();
}

void Broadcaster::Add(EventCollection& events, int code, Listener listener) {
    events[code].push_back(std::make_shared<const Listener>(std::move(listener)));
}

// Drops one occurrence, the latest added, so a listener added twice needs two removals. An unknown
// code or listener changes nothing.
void Broadcaster::Remove(EventCollection& events, int code, const Listener& listener) {
    auto it = events.find(code);
    if (it == events.end())
        return;
    Event& event = it->second;
    for (auto l = event.rbegin(); l != event.rend(); ++l) {
        if ((*l)->SameAs(listener)) {
            // The base() of a reverse iterator is one past its element, hence the extra step:
            // removing A from [A, B, A] stops at index 2, whose base() is 3, and next(l).base() is
            // 2 again.
            event.erase(std::next(l).base());
            break;
        }
    }
    if (event.empty())
        events.erase(it);
}

// Returns whether the code had listeners, which the targeted Invoke uses to report a missing
// receiver.
bool Broadcaster::Dispatch(const EventCollection& events, int code, const EventParams& args) {
    auto it = events.find(code);
    if (it == events.end())
        return false;
    // The copied pointers keep each listener alive if one removes itself or clears the bus while
    // running; a listener removed midway is still called this time.
    const Event snapshot = it->second;
    for (const auto& listener : snapshot)
        listener->fn(args);
    return true;
}

void Broadcaster::AddListener(engine::SceneObject* target, int eventCode, Listener listener) {
    if (!target) {
        OrvelLog::LogError("Trying to add listener, but target game object in null");
        return;
    }
    auto& collection = m_SceneObjectEventCollection[target->HandleBlockOf()];
    collection.target = target;
    Add(collection.events, eventCode, std::move(listener));
}

void Broadcaster::RemoveListener(engine::SceneObject* target, int eventCode, const Listener& listener) {
    if (!target) {
        OrvelLog::LogError("Trying to remove listener, but target game object in null");
        return;
    }
    auto it = m_SceneObjectEventCollection.find(target->HandleBlockOf());
    if (it == m_SceneObjectEventCollection.end())
        return;
    Remove(it->second.events, eventCode, listener);
    if (it->second.events.empty())
        m_SceneObjectEventCollection.erase(it);
}

void Broadcaster::Invoke(engine::SceneObject* target, int eventCode, bool requireReceiver,
                         const EventParams& args) {
    if (!target) {
        OrvelLog::LogError("Target game object is null");
        return;
    }
    auto it = m_SceneObjectEventCollection.find(target->HandleBlockOf());
    if (it != m_SceneObjectEventCollection.end()) {
        // Copy: a listener may change the collections.
        const EventCollection events = it->second.events;
        // Dispatch runs whatever requireReceiver says; the flag only decides whether finding no
        // listener is logged.
        if (!Dispatch(events, eventCode, args) && requireReceiver) {
            OrvelLog::LogErrorFormat(
                "Unable to find any event with code {0} that is registered for game object {1}", eventCode,
                target->Name());
        }
    } else if (requireReceiver) {
        OrvelLog::LogErrorFormat("Target game object {0} doesn't registered", target->Name());
    }
}

void Broadcaster::Invoke(engine::Component* component, int eventCode, bool requireReceiver,
                         const EventParams& args) {
    if (!component) {
        OrvelLog::LogError("Target component is null");
        return;
    }
    Invoke(&component->GetObject(), eventCode, requireReceiver, args);
}

void Broadcaster::ClearAndRemoveAllListeners() {
    m_DefaultEventCollection.clear();
    m_SceneObjectEventCollection.clear();
}

// Looks only at global listeners; those registered for a scene object are not listed.
void Broadcaster::PrintListenersFor(int eventCode) const {
    auto it = m_DefaultEventCollection.find(eventCode);
    if (it == m_DefaultEventCollection.end()) {
        OrvelLog::LogErrorFormat("No listeners for event with code {0}", eventCode);
        return;
    }
    for (const auto& listener : it->second)
        OrvelLog::LogError(listener->label);
}

}  // namespace Orvel::Utils
