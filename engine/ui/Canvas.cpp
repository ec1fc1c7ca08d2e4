/*
 * Finds canvases by walking up the object tree, and sizes a root overlay canvas so that its units
 * map onto screen pixels. Parent, root, sorting order and scale are looked up on every call, so
 * reparenting or disabling a canvas shows at the next query. Enabling registers the canvas with
 * the UI module and then fits it at once.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

Canvas* CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* canvas = o->GetComponent<Canvas>();
        if (canvas && canvas->Enabled())
            return canvas;
    }
    return nullptr;
}

void Canvas::OnEnabled() {
    if (!Rect())
        GetRuntime().Log().Warning("canvas object has a plain Transform; create it with a RectTransform",
                                   this);
    UiModule::Of(GetRuntime()).RegisterCanvas(*this);
    const ScreenSettings& s = GetRuntime().Screen();
    FitToScreen({static_cast<float>(s.width), static_cast<float>(s.height)});
}

void Canvas::OnDisabled() {
    if (auto* module = GetRuntime().FindModule<UiModule>())
        module->UnregisterCanvas(*this);
}

Canvas* Canvas::ParentCanvas() const {
    // The search starts at the parent because CanvasOf includes the object it is given. An enabled
    // canvas would otherwise find itself, and the loops that climb to the root would never end.
    const SceneObject* parent = GetObject().Parent();
    return parent ? CanvasOf(*parent) : nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas())
        c = p;
    return *c;
}

// Climbs until a canvas overrides sorting or has no parent, and uses that one's order. A nested
// canvas with order 5 under a root with order 2 sorts as 2, or as 5 once it overrides.
int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->_overrideSorting) {
        const Canvas* p = c->ParentCanvas();
        if (!p)
            break;
        c = p;
    }
    return c->_sortingOrder;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* p = root->ParentCanvas())
        root = p;
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler)
        return 1;
    const ScreenSettings& s = GetRuntime().Screen();
    return scaler->EffectiveScale({static_cast<float>(s.width), static_cast<float>(s.height)});
}

void Canvas::FitToScreen(Vec2 screen) {
    RectTransform* rect = Rect();
    if (!rect || _renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas())
        return;
    const float scale = ScaleFactor();
    // At scale 0.5 a 540 x 960 screen gives a rect of 1080 x 1920 units, which the local scale
    // below shrinks back to 540 x 960 pixels.
    const Vec2 size = screen / scale;
    // Anchors and pivot stay as authored (switching to world space later keeps them); the pivot is placed
    // so the lower-left corner lands on pixel (0, 0).
    if (rect->Size() != size)
        rect->SetSize(size);
    rect->SetLocalScale({scale, scale, scale});
    rect->SetRotation(Quat::Identity());
    const Vec2 pivot = rect->Pivot();
    rect->SetPosition({pivot.x * screen.x, pivot.y * screen.y, 0});
}

void Canvas::DescribeFields(FieldTable<Canvas>& f) {
    f.Field("renderMode", &Canvas::_renderMode)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("overrideSorting", &Canvas::_overrideSorting)
        .Field("additionalShaderChannels", &Canvas::_shaderChannels);
}

}  // namespace engine::ui
