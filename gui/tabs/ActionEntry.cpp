/*
 * Turns an authored target, component and method into a callable, and checks that choice when
 * content is read. Read rejects what the record and the type table can already disprove, then
 * defers the check of the target object until the tree exists. Bind later repeats the same search
 * on live components and stores the result as _action. The two searches apply the same matching
 * rule, so change them together.
 */
#include "gui/tabs/ActionEntry.h"

#include <stdexcept>

#include "engine/content/ComponentTypes.h"
#include "engine/content/ReadServices.h"
#include "engine/core/Runtime.h"

namespace Orvel::Gui::Data {

void ActionEntry::Bind(engine::Runtime& runtime) {
    engine::SceneObject* target = _target.Get();
    if (!target)
        throw std::invalid_argument("action entry for \"" + _method + "\" has no target object");
    // The runtime must already hold the ComponentTypes when Bind is called.
    const auto& types = *runtime.Holder<engine::ComponentTypes>();
    for (const auto& component : target->Components()) {
        const engine::ComponentType* type = types.FindForType(component->GetType());
        // An empty _component lets every registered type through. With components A, which lacks
        // the action, and B, which has it, A is passed over below and B is bound.
        if (!type || (!_component.empty() && type->name != _component))
            continue;
        const engine::ActionInfo* info = type->FindAction(_method);
        if (!info)
            continue;
        // The handle lets the action notice that its component is gone, but info is a plain
        // pointer, so the action's registration must outlive _action.
        engine::Handle<engine::Component> bound(component.get());
        _action = [bound, info] {
            // A component waiting for destruction still exists, so the handle alone would not stop
            // the call.
            if (engine::Component* c = bound.Get(); c && !c->IsDestroyPending())
                info->invoke(*c, nlohmann::json());
        };
        return;
    }
    // Thrown before _action is assigned, so an earlier binding survives a failed Bind.
    throw std::invalid_argument("object \"" + engine::ObjectPathOf(*target) + "\" has no " +
                                (_component.empty() ? std::string("component") : _component) +
                                " with an action \"" + _method + "\"");
}

}  // namespace Orvel::Gui::Data

namespace engine {

bool FieldCodec<Orvel::Gui::Data::ActionEntry>::Read(const nlohmann::json& j,
                                                     Orvel::Gui::Data::ActionEntry& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Expected(kTypeName, j);
        return false;
    }
    if (!FieldsOf<Orvel::Gui::Data::ActionEntry>().ReadObject(&out, j, ctx))
        return false;
    if (out._method.empty()) {
        ReadContext::Scope s(ctx, "_method");
        ctx.Error("an action entry needs a method name");
        return false;
    }
    auto* services = static_cast<ReadServices*>(ctx.Loader());
    if (!services || !services->tree)
        return true;  // the object reference has already reported that it needs a scene or template
    const ComponentTypes& types = services->tree->Types();
    // A named type can be checked now, without the object; an empty name leaves everything to the
    // deferred check.
    if (!out._component.empty()) {
        const ComponentType* type = types.Find(out._component);
        if (!type) {
            ReadContext::Scope s(ctx, "_component");
            ctx.Error("unknown component type \"" + out._component + "\"");
            return false;
        }
        if (!type->FindAction(out._method)) {
            ReadContext::Scope s(ctx, "_method");
            ctx.Error("component type " + type->name + " has no action \"" + out._method + "\"");
            return false;
        }
    }
    // Taken from the JSON rather than from out, because Defer needs the path as text.
    const auto target = j.find("_target");
    if (target == j.end() || !target->is_string()) {
        ReadContext::Scope s(ctx, "_target");
        ctx.Expected("an object path (a string)", target == j.end() ? nlohmann::json() : *target);
        return false;
    }
    // Once the tree exists: the target must carry a component that offers the method.
    const std::string component = out._component, method = out._method;
    // The deferred check captures copies of the strings, not references to out, but only a pointer
    // to the type table, which must still exist when it runs.
    const ComponentTypes* typesPtr = &types;
    ReadContext::Scope s(ctx, "_target");
    services->tree->Defer(
        ctx, target->get<std::string>(),
        [typesPtr, component, method](SceneObject& o, bool, std::string& error) {
            for (const auto& c : o.Components()) {
                const ComponentType* type = typesPtr->FindForType(c->GetType());
                if (type && (component.empty() || type->name == component) && type->FindAction(method))
                    return true;
            }
            error = "object \"" + ObjectPathOf(o) + "\" has no " +
                    (component.empty() ? std::string("component") : component) + " with an action \"" +
                    method + "\"";
            return false;
        });
    // Success here covers only the immediate checks; the deferred one reports through its own
    // error text.
    return true;
}

}  // namespace engine
