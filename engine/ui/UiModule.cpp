/*
 * Runs the UI's share of a frame: input first, layout later. UpdateCanvases serves both the
 * regular layout phase and forced updates, fitting each root canvas, rebuilding its layout and
 * then telling the handlers. Canvases are held as bare pointers, so each must be unregistered
 * before it is destroyed, while layout handlers sit in handles that can go empty.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

UiModule& UiModule::Of(Runtime& runtime) {
    if (auto* existing = runtime.FindModule<UiModule>())
        return *existing;
    return runtime.AddModule<UiModule>(runtime);
}

void UiModule::OnPlatformEvents(Runtime& runtime) {
    // Back subscribers run before the frame's pointer events are processed.
    if (runtime.Input().BackPressed())
        _back.OnNext(rx::Unit{});
    _events.Process(runtime.Input().PointerEvents());
}

void UiModule::OnLayout(Runtime&) {
    UpdateCanvases();
}

void UiModule::ForceUpdateCanvases() {
    UpdateCanvases();
}

void UiModule::UpdateCanvases() {
    if (_inLayout)
        return;  // a layout-finished handler asked for a forced update: this pass is that update
    _inLayout = true;
    const ScreenSettings& s = _runtime.Screen();
    const Vec2 screen{static_cast<float>(s.width), static_cast<float>(s.height)};
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas* canvas = _canvases[i];
        if (!canvas->IsRootCanvas())
            continue;
        // Fitting comes first, so the layout works from the canvas's current size.
        canvas->FitToScreen(screen);
        if (_layoutGroups > 0)
            RebuildLayout(canvas->GetObject());
    }
    // Walked by index because a handler may add another: the vector can reallocate, and the
    // newcomer is still called in this pass.
    for (std::size_t i = 0; i < _layoutHandlers.size(); ++i) {
        ILayoutFinishedHandler* handler = _layoutHandlers[i].Get();
        // The cast reaches the component behind the interface to test that it is enabled; a
        // handler that is no Component is skipped.
        auto* component = dynamic_cast<Component*>(handler);
        if (!handler || !component || !component->IsActiveAndEnabled())
            continue;
        // One failing handler is reported and the rest still run.
        try {
            handler->OnLayoutFinished();
        } catch (...) {
            _runtime.ReportException(std::current_exception(), component);
        }
    }
    // Emptied entries are dropped only here, once no loop is walking the list.
    std::erase_if(_layoutHandlers, [](const auto& h) { return !h; });
    _inLayout = false;
}

void UiModule::RegisterCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiModule::UnregisterCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void UiModule::AddLayoutFinishedHandler(ILayoutFinishedHandler& handler) {
    for (const auto& h : _layoutHandlers) {
        if (h.Get() == &handler)
            return;
    }
    _layoutHandlers.emplace_back(&handler);
}

void UiModule::RemoveLayoutFinishedHandler(ILayoutFinishedHandler& handler) {
    // Emptied rather than erased: removal may happen while the handlers are being called.
    for (auto& h : _layoutHandlers) {
        if (h.Get() == &handler)
            h.Reset();
    }
}

Vec2 UiModule::MeasureText(Runtime& runtime, const Text& text) {
    if (auto* module = runtime.FindModule<UiModule>(); module && module->_measurer)
        return module->_measurer(text);
    // Estimate without a measurer: "Hello\nHi" at size 20 has a longest line of 5 and two lines,
    // giving 50 by 40. Empty text still counts as one line high.
    const std::string visible = text.VisibleText();
    float lines = 1, longest = 0, current = 0;
    for (char c : visible) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes fail the test above, so a multi-byte character counts once.
            longest = std::max(longest, ++current);
        }
    }
    return {longest * text.FontSize() * 0.5f, lines * text.FontSize()};
}

namespace {
// Depth first, an object's own graphics before its children's. An inactive object or a disabled
// canvas cuts off its whole subtree, and a nested canvas replaces the order for everything below
// it.
void VisitObject(SceneObject& o, int order, const std::function<void(Graphic&, int)>& fn) {
    if (!o.ActiveSelf())
        return;
    if (auto* canvas = o.GetComponent<Canvas>()) {
        if (!canvas->Enabled())
            return;
        order = canvas->EffectiveSortingOrder();
    }
    for (const auto& c : o.Components()) {
        // A disabled graphic is passed over, but its children are still visited.
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
            fn(*g, order);
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        VisitObject(o.Child(i), order, fn);
}
}  // namespace

void UiModule::VisitGraphics(Canvas& canvas, const std::function<void(Graphic&, int)>& fn) {
    VisitObject(canvas.GetObject(), canvas.EffectiveSortingOrder(), fn);
}

}  // namespace engine::ui
