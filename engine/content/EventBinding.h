#pragma once
// Event wiring. A component that raises an event (a button's click, an animation event, a tab change) holds
// an EventBinding field; content lists what the event calls:
//   "onClick": [{"object": "Menu/Play", "component": "PlayButton", "action": "OnClicked"},
//               {"object": "Menu", "component": "Sfx", "action": "Play", "argument": "click"}]
// The object is a path in the same file, the component a registered type name, the action one that type
// registered (with its argument, if it takes one). A missing object, component or action is a content error.
// Invoke() calls the targets in order; a target destroyed since is skipped.
//
// InvokeAction calls an action by name from code, optionally after a delay of game time (on the scheduler;
// it never fires in the frame it was asked for, and not at all once the component is destroyed).
#include <string>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "reactive/Disposable.h"

namespace engine {

struct EventTarget {
    Handle<Component> component;
    const ComponentType* type = nullptr;
    const ActionInfo* action = nullptr;
    nlohmann::json argument;  // null when the action takes none
};

class EventBinding {
public:
    void Invoke() const;
    // Binds from code; throws std::invalid_argument for an unregistered type or an unknown action.
    void Add(Component& target, std::string_view action, nlohmann::json argument = {});
    const std::vector<EventTarget>& Targets() const { return _targets; }
    std::vector<EventTarget>& MutableTargets() { return _targets; }
    bool Empty() const { return _targets.empty(); }

private:
    std::vector<EventTarget> _targets;
};

template <>
struct FieldCodec<EventBinding> {
    static constexpr const char* kTypeName = "an array of {object, component, action[, argument]}";
    static bool Read(const nlohmann::json& j, EventBinding& out, ReadContext& ctx);
    static nlohmann::json Write(const EventBinding& v);
    static void Copy(EventBinding& d, const EventBinding& s, CopyContext& ctx);
};

// Calls `action` of `component` now; throws std::invalid_argument when the type offers no such action.
void InvokeAction(Component& component, std::string_view action, const nlohmann::json& argument = {});
// Calls it after `delaySeconds` of game time; disposing the result cancels it.
rx::Disposable InvokeAction(Component& component, std::string_view action, double delaySeconds,
                            nlohmann::json argument = {});

}  // namespace engine
