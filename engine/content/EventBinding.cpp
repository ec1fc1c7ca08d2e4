/*
 * Connects events to component actions, from content or from code. Reading a binding checks its
 * names and argument at once, but leaves the component handle to a callback that the tree loader
 * runs when the file's objects exist, so a freshly read target calls nothing until then. Targets
 * hold pointers to the registered type and action instead of names, so the registrations must
 * outlive them. Binding from code and calling by name share one lookup, which throws where reading
 * would add a content error.
 */
#include "engine/content/EventBinding.h"

#include "engine/content/ObjectReference.h"
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {
// Looks the component up by its runtime type, so a base reference still finds the actions of the
// registered derived type. `typeOut` may be null and is written only on success.
const ActionInfo& FindActionOrThrow(const Component& c, std::string_view action,
                                    const ComponentType** typeOut) {
    const ComponentTypes& types = *c.GetRuntime().Holder<ComponentTypes>();
    const ComponentType* type = types.FindForType(c.GetType());
    if (!type)
        throw std::invalid_argument("component type " + c.GetType().FullName() + " is not registered");
    const ActionInfo* info = type->FindAction(action);
    if (!info)
        throw std::invalid_argument("component type " + type->name + " has no action \"" +
                                    std::string(action) + "\"");
    if (typeOut)
        *typeOut = type;
    return *info;
}
}  // namespace

void EventBinding::Invoke() const {
    // By index: an action may rebind this very list.
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        const EventTarget& t = _targets[i];
        // The handle is empty once its component is gone, and the action is null in an entry that
        // reading left blank; both are passed over and the later targets still run.
        if (Component* c = t.component.Get(); c && t.action)
            t.action->invoke(*c, t.argument);
    }
}

// The lookup throws before the list is touched, so a failed call leaves the binding as it was.
void EventBinding::Add(Component& target, std::string_view action, nlohmann::json argument) {
    const ComponentType* type = nullptr;
    const ActionInfo& info = FindActionOrThrow(target, action, &type);
    _targets.push_back({Handle<Component>(target), type, &info, std::move(argument)});
}

bool FieldCodec<EventBinding>::Read(const nlohmann::json& j, EventBinding& out, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Expected(kTypeName, j);
        return false;
    }
    auto* services = static_cast<ReadServices*>(ctx.Loader());
    if (!services || !services->tree) {
        ctx.Error("event bindings exist only in scenes and templates");
        return false;
    }
    const ComponentTypes& types = services->tree->Types();
    // Sized once, before the loop, because the deferred callbacks below keep pointers to the
    // elements; growing or reassigning the list before they run would leave those pointers
    // dangling. A bad entry stays blank in its slot: with three bindings and a fault in the
    // second, the third is still index 2.
    out.MutableTargets().assign(j.size(), EventTarget{});
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        const nlohmann::json& b = j[i];
        if (!b.is_object()) {
            ctx.Expected("a binding {object, component, action[, argument]}", b);
            ok = false;
            continue;
        }
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.key() != "object" && it.key() != "component" && it.key() != "action" &&
                it.key() != "argument") {
                const std::string shown = CutForMessage(it.key());
                ReadContext::Scope key(ctx, shown);
                ctx.Error("unknown key \"" + shown + "\"");
                ok = false;
            }
        }
        // Returns a pointer into `b`, so no string is copied. A missing key is reported as if its
        // value were null. All three keys are fetched before the test below, so one pass reports
        // every missing one.
        auto text = [&](const char* key) -> const std::string* {
            const auto it = b.find(key);
            if (it != b.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                return &it->get_ref<const std::string&>();
            ReadContext::Scope s(ctx, key);
            ctx.Expected("a non-empty string", it == b.end() ? nlohmann::json() : *it);
            return nullptr;
        };
        const std::string* object = text("object");
        const std::string* component = text("component");
        const std::string* action = text("action");
        if (!object || !component || !action) {
            ok = false;
            continue;
        }
        const ComponentType* type = types.Find(*component);
        if (!type) {
            ReadContext::Scope s(ctx, "component");
            ctx.Error("unknown component type \"" + *component + "\"");
            ok = false;
            continue;
        }
        const ActionInfo* info = type->FindAction(*action);
        if (!info) {
            ReadContext::Scope s(ctx, "action");
            ctx.Error("component type " + type->name + " has no action \"" + *action + "\"");
            ok = false;
            continue;
        }
        const auto arg = b.find("argument");
        // A missing argument and an explicit null both arrive as null, and the action's own check
        // decides whether that is acceptable.
        const nlohmann::json argument = arg == b.end() ? nlohmann::json() : *arg;
        {
            ReadContext::Scope s(ctx, "argument");
            if (!info->checkArgument(argument, ctx)) {
                ok = false;
                continue;
            }
        }
        EventTarget* target = &out.MutableTargets()[i];
        target->type = type;
        target->action = info;
        target->argument = argument;
        // Only the object and its component are still open here, so a true result from Read does
        // not yet mean that they exist. With `write` false the callback just checks and fills in
        // `error`; the handle is stored only when `write` is true.
        services->tree->Defer(ctx, *object, [target, type](SceneObject& o, bool write, std::string& error) {
            Component* c = o.GetComponent(*type->type);
            if (!c) {
                error = "object \"" + ObjectPathOf(o) + "\" has no " + type->name + " component";
                return false;
            }
            if (write)
                target->component = Handle<Component>(c);
            return true;
        });
    }
    return ok;
}

// Turns the pointers back into names and the component into its owner's path. An empty handle
// gives a null object, and a null argument is left out, which reads back the same as an explicit
// null.
nlohmann::json FieldCodec<EventBinding>::Write(const EventBinding& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const EventTarget& t : v.Targets()) {
        nlohmann::json b;
        const Component* c = t.component.Get();
        b["object"] = c ? nlohmann::json(ObjectPathOf(c->GetObject())) : nlohmann::json();
        b["component"] = t.type ? t.type->name : "";
        b["action"] = t.action ? t.action->name : "";
        if (!t.argument.is_null())
            b["argument"] = t.argument;
        a.push_back(std::move(b));
    }
    return a;
}

// The assignment brings over type, action and argument and makes both lists equally long; the loop
// then redirects each handle. A target inside the copied tree becomes its copy, while one outside
// it stays shared with the original.
void FieldCodec<EventBinding>::Copy(EventBinding& d, const EventBinding& s, CopyContext& ctx) {
    d = s;
    for (std::size_t i = 0; i < s.Targets().size(); ++i)
        FieldCodec<Handle<Component>>::Copy(d.MutableTargets()[i].component, s.Targets()[i].component, ctx);
}

void InvokeAction(Component& component, std::string_view action, const nlohmann::json& argument) {
    FindActionOrThrow(component, action, nullptr).invoke(component, argument);
}

// The action is looked up now, so a wrong name throws at the caller and not later from the
// scheduler. The callback holds a handle instead of a reference because the component may be
// destroyed during the delay.
rx::Disposable InvokeAction(Component& component, std::string_view action, double delaySeconds,
                            nlohmann::json argument) {
    const ActionInfo* info = &FindActionOrThrow(component, action, nullptr);
    Handle<Component> target(component);
    return component.GetRuntime().Scheduler().AfterDisposable(
        rx::TimeDomain::Game, delaySeconds, [target, info, argument = std::move(argument)] {
            // A component marked for destruction can still be reachable through its handle, so
            // both conditions are tested.
            if (Component* c = target.Get(); c && !c->IsDestroyPending())
                info->invoke(*c, argument);
        });
}

}  // namespace engine
