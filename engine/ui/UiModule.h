#pragma once
// The UI's engine module: owns the event system, knows the enabled canvases, and runs the UI's frame work.
//   phase 2 (OnPlatformEvents): the back key, then this frame's pointer events through the event system.
//   phase 8 (OnLayout): root overlay canvases fit the screen, the layout pass runs over every root canvas
//                        (when any layout group is enabled), then the layout-finished handlers hear it.
// UiModule::Of(runtime) finds the module or registers it on first use, so UI components need no set-up.
//
// For the renderer: Canvases() lists the enabled canvases; VisitGraphics walks one canvas's graphics in
// draw order with their sorting order (see Graphic for colour, material, tint and corners).
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "reactive/Subject.h"
#include "reactive/Unit.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Text;

class UiModule final : public EngineModule {
public:
    // Measures a text's preferred size in UI units (the renderer installs one backed by its glyph atlas).
    using TextMeasurer = std::function<Vec2(const Text&)>;

    explicit UiModule(Runtime& runtime) : _runtime(runtime), _events(runtime) {}
    static UiModule& Of(Runtime& runtime);

    std::string_view ModuleName() const override { return "ui"; }
    void OnPlatformEvents(Runtime& runtime) override;
    void OnLayout(Runtime& runtime) override;

    EventSystem& Events() { return _events; }

    // --- back key ---------------------------------------------------------------------------------------
    bool BackPressed() const { return _runtime.Input().BackPressed(); }
    // Fires in phase 2 of each frame the back key went down.
    const rx::EventStream<rx::Unit>& BackPresses() const { return _back; }

    // --- canvases ---------------------------------------------------------------------------------------
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    // Every graphic under the canvas (nested canvases included) in draw order with its sorting order.
    static void VisitGraphics(Canvas& canvas, const std::function<void(Graphic&, int sortingOrder)>& fn);
    // Fits the canvases and runs the layout pass and its notifications now.
    void ForceUpdateCanvases();

    // The frame time UI motion runs on (scroll inertia, springs, wheels): the unscaled delta, so a paused
    // game (time scale 0) still scrolls. Read it in late updates, after the frame's other updates.
    static float FrameDelta(const Runtime& runtime) {
        return static_cast<float>(runtime.Time().UnscaledDeltaTime());
    }
    // True while the layout pass (or a forced canvas update) runs.
    bool InLayout() const { return _inLayout; }

    // --- layout -----------------------------------------------------------------------------------------
    void AddLayoutGroup() { ++_layoutGroups; }
    void RemoveLayoutGroup() {
        if (_layoutGroups > 0)
            --_layoutGroups;
    }
    void AddLayoutFinishedHandler(ILayoutFinishedHandler& handler);
    void RemoveLayoutFinishedHandler(ILayoutFinishedHandler& handler);

    void SetTextMeasurer(TextMeasurer measurer) { _measurer = std::move(measurer); }
    // The installed measurer's answer, or an estimate (half the font size per character, one font size per
    // line) when there is none.
    static Vec2 MeasureText(Runtime& runtime, const Text& text);

private:
    void UpdateCanvases();

    Runtime& _runtime;
    EventSystem _events;
    rx::Subject<rx::Unit> _back;
    std::vector<Canvas*> _canvases;
    std::vector<Handle<ILayoutFinishedHandler>> _layoutHandlers;
    std::size_t _layoutGroups = 0;
    bool _inLayout = false;
    TextMeasurer _measurer;
};

}  // namespace engine::ui
