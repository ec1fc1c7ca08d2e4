/*
 * Publishes the canvas for elements created in code through the CanvasInstances holder of its
 * runtime. Awake stores the handle, Instance() reads it and OnDestroyed clears it, so callers must
 * expect null before the first and after the last of these.
 */
#include "gui/canvases/DynamicCanvas.h"

#include "engine/core/Runtime.h"
#include "gui/canvases/CanvasInstances.h"

namespace Orvel::Gui::Canvases {

DynamicCanvas* DynamicCanvas::Instance() {
    return Instance(engine::Runtime::Current());
}

DynamicCanvas* DynamicCanvas::Instance(engine::Runtime& runtime) {
    auto* instances = runtime.FindHolder<CanvasInstances>();
    return instances ? instances->dynamicCanvas.Get() : nullptr;
}

void DynamicCanvas::Awake() {
    // The base fills its cached handles first, so a canvas reached through Instance() already has
    // them.
    CanvasBase::Awake();
    if (auto* instances = GetRuntime().Holder<CanvasInstances>())
        instances->dynamicCanvas = engine::Handle<DynamicCanvas>(this);
}

void DynamicCanvas::OnDestroyed() {
    auto* instances = GetRuntime().FindHolder<CanvasInstances>();
    // A newer canvas may have taken the slot, and destroying the older one must not clear it.
    if (instances && instances->dynamicCanvas.Get() == this)
        instances->dynamicCanvas.Reset();
}

engine::Vec2 DynamicCanvas::Resolution() {
    auto* scaler = Scaler();
    return scaler ? scaler->ReferenceResolution() : engine::Vec2{};
}

void DynamicCanvas::SetCanvasesEnabled(bool enabled) {
    auto& object = GetObject();
    // The index is tested before it is decremented, so an unsigned counter ends cleanly: three
    // children give 2, 1, 0, and none gives no pass.
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        auto& child = object.Child(i);
        if (!child.ActiveSelf())
            continue;
        if (auto* canvas = child.GetComponent<engine::ui::Canvas>())
            canvas->SetEnabled(enabled);
    }
}

void DynamicCanvas::DescribeFields(engine::FieldTable<DynamicCanvas>& f) {
    f.Field("_persistentContainer", &DynamicCanvas::_persistentContainer)
        .Field("_temporaryContainer", &DynamicCanvas::_temporaryContainer);
}

}  // namespace Orvel::Gui::Canvases
