#pragma once
// A process-wide event bus keyed by integer codes: listeners register globally or for one scene object;
// senders invoke a code globally or aimed at a scene object. Dispatch calls the listeners in the order they
// were added (each once per occurrence) on a snapshot; a listener that throws ends the dispatch. Listeners
// carry their identity and label (BoundCallback), for removal and for PrintListenersFor. All messages are
// logged at error level through OrvelLog. The instance lives on the current runtime.
#include <map>
#include <memory>
#include <vector>

#include "core/BoundCallback.h"
#include "core/EventParams.h"
#include "engine/core/SceneObject.h"

namespace Orvel::Utils {

namespace BroadcasterEventCodes {
inline constexpr int LoadingQueueFinished = -1;
}

class Broadcaster final {
public:
    using Listener = Orvel::Common::BoundCallback<EventParams>;

    // Null during shutdown.
    static Broadcaster* Instance();

    void SetListener(bool isSubscribe, int eventCode, const Listener& listener) {
        isSubscribe ? AddListener(eventCode, listener) : RemoveListener(eventCode, listener);
    }
    void AddListener(int eventCode, Listener listener) {
        Add(m_DefaultEventCollection, eventCode, std::move(listener));
    }
    void AddListener(engine::SceneObject* target, int eventCode, Listener listener);
    void RemoveListener(int eventCode, const Listener& listener) {
        Remove(m_DefaultEventCollection, eventCode, listener);
    }
    void RemoveListener(engine::SceneObject* target, int eventCode, const Listener& listener);
    void Invoke(int eventCode, const EventParams& args) {
        Dispatch(m_DefaultEventCollection, eventCode, args);
    }
    void Invoke(engine::SceneObject* target, int eventCode, bool requireReceiver, const EventParams& args);
    void Invoke(engine::Component* component, int eventCode, bool requireReceiver, const EventParams& args);
    void ClearAndRemoveAllListeners();
    void PrintListenersFor(int eventCode) const;

    bool HasEvent(int eventCode) const { return m_DefaultEventCollection.contains(eventCode); }

private:
    using Event = std::vector<std::shared_ptr<const Listener>>;
    using EventCollection = std::map<int, Event>;
    struct TargetCollection {
        engine::Handle<engine::SceneObject> target;  // keeps the key (the handle block) from being reused
        EventCollection events;
    };

    static void Add(EventCollection& events, int code, Listener listener);
    static void Remove(EventCollection& events, int code, const Listener& listener);
    static bool Dispatch(const EventCollection& events, int code, const EventParams& args);

    EventCollection m_DefaultEventCollection;
    std::map<const void*, TargetCollection> m_SceneObjectEventCollection;
};

}  // namespace Orvel::Utils
