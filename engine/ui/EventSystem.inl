#pragma once
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

template <class H>
SceneObject* EventSystem::FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return o;
        }
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(SceneObject& object, F&& fn) {
    // By index and through a handle: a handler may add components or destroy the object at once.
    Handle<SceneObject> guard(&object);
    bool any = false;
    for (std::size_t i = 0; guard && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        auto* handler = dynamic_cast<H*>(c);
        if (!handler || !c->IsActiveAndEnabled())
            continue;
        any = true;
        try {
            fn(*handler);
        } catch (...) {
            _runtime.ReportException(std::current_exception(), c);
        }
    }
    return any;
}

}  // namespace engine::ui
