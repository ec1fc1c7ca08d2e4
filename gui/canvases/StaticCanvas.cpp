/*
 * Registers the one static canvas of a runtime and locks its GUI during transitions. Awake claims
 * the slot in CanvasInstances and prepares the state hashes, which the animator scan in Update
 * depends on. Update then either rescans the animators or sets the canvas's own group from the
 * input block and the animator states.
 */
#include "gui/canvases/StaticCanvas.h"

#include "engine/core/Runtime.h"
#include "gui/canvases/CanvasInstances.h"

namespace Orvel::Gui::Canvases {

StaticCanvas* StaticCanvas::Instance() {
    return Instance(engine::Runtime::Current());
}

StaticCanvas* StaticCanvas::Instance(engine::Runtime& runtime) {
    auto* instances = runtime.FindHolder<CanvasInstances>();
    return instances ? instances->staticCanvas.Get() : nullptr;
}

void StaticCanvas::Awake() {
    auto* instances = GetRuntime().Holder<CanvasInstances>();
    if (!instances)
        return;
    // Returning before CanvasBase::Awake matters: a duplicate is neither detached from its parent
    // nor kept across scene loads while it awaits destruction.
    if (instances->staticCanvas && instances->staticCanvas.Get() != this) {
        GetRuntime().Destroy(GetObject());
        return;
    }
    instances->staticCanvas = engine::Handle<StaticCanvas>(this);
    RebuildTrackedStates();
    CanvasBase::Awake();
}

engine::Vec2 StaticCanvas::ReferenceResolution() {
    auto* scaler = Scaler();
    return scaler ? scaler->ReferenceResolution() : engine::Vec2{};
}

engine::ui::CanvasGroup& StaticCanvas::OwnGroup() {
    if (!_canvasGroup) {
        auto* group = GetComponent<engine::ui::CanvasGroup>();
        if (!group)
            group = &GetObject().AddComponent<engine::ui::CanvasGroup>();
        _canvasGroup = engine::Handle<engine::ui::CanvasGroup>(group);
    }
    return *_canvasGroup;
}

void StaticCanvas::Update() {
    // The stored count starts at 0, so the first update with children present does the first scan.
    // The group keeps its last interactable value in a scan frame.
    if (GetObject().ChildCount() != _childCount) {
        _childCount = GetObject().ChildCount();
        RebuildWatchedAnimators();
        return;
    }
    const bool busy = _inputBlocked || AnyTrackedTransition();
    OwnGroup().SetInteractable(!busy);
}

void StaticCanvas::DescribeFields(engine::FieldTable<StaticCanvas>& f) {
    f.Field("fadeCanvasGroup", &StaticCanvas::fadeCanvasGroup);
}

}  // namespace Orvel::Gui::Canvases
