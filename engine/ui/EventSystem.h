#pragma once
// The UI event system: one pointer (mouse or touch) at a time, turned into handler callbacks.
//
// Hit-testing: every enabled raycaster's canvas (screen-space overlay) is searched for graphics that are
// active, enabled, raycast targets, contain the point and are not under a canvas group that stops blocking
// raycasts. The topmost wins: highest canvas sorting order, then the latest in draw order (sibling order,
// depth first). Alpha and "interactable" play no part: a transparent blocker swallows touches, and so does
// a non-interactable element (it simply does not react).
//
// Sequences (exact order):
//   tap:  enter, down, initialize-potential-drag, up, click, exit
//   drag: enter, down, initialize-potential-drag, begin-drag, drag..., up, end-drag, exit
// - down goes to the nearest object upwards from the hit that handles down; click is remembered as the
//   nearest click handler and fires on release when the release hits the same click handler and no drag
//   began. initialize-potential-drag, begin-drag and end-drag go to the nearest drag handler's object.
// - begin-drag comes once the pointer is `DragThreshold()` pixels (10) from where it was pressed; each drag
//   carries the movement since the previous drag callback (the first: since the press).
// - up and end-drag go to the pressed / dragged objects wherever the pointer is released.
// - other pointers (another finger, another button) are ignored while one is down.
// - hover ends on release (touch semantics): the pressed element hears exit after up.
// Handlers run inside per-call try blocks; an exception is logged with the component and delivery goes on.
#include <span>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace engine::ui {

class GraphicRaycaster;
class Canvas;

class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);

    void Process(std::span<const PointerEvent> events);

    // The topmost hit-test target at a screen point, or null.
    SceneObject* Raycast(Vec2 point);

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }
    const PointerEventData& Pointer() const { return _data; }
    bool IsPointerDown() const { return _down; }
    // The element under the pointer (while it is down, or hovered by a mouse).
    bool IsPointerOverUi() const { return static_cast<bool>(_data.hovered); }

    void RegisterRaycaster(GraphicRaycaster& r);
    void UnregisterRaycaster(GraphicRaycaster& r);

    // The nearest object from `start` upwards with an active and enabled component implementing H.
    template <class H>
    static SceneObject* FindHandler(SceneObject* start);
    // Calls `fn` on each active, enabled H of the object; returns whether there was one.
    template <class H, class F>
    bool Execute(SceneObject& object, F&& fn);

private:
    void Press(const PointerEvent& e);
    void Move(Vec2 position);
    void Release(const PointerEvent& e);
    void Scroll(const PointerEvent& e);
    void UpdateHover(SceneObject* hit);
    void SearchCanvas(SceneObject& object, const GraphicRaycaster& owner, int sortingOrder, Vec2 point);

    Runtime& _runtime;
    std::vector<GraphicRaycaster*> _raycasters;
    PointerEventData _data;
    Handle<SceneObject> _clickCandidate;
    Vec2 _lastDragPosition;
    bool _down = false;
    float _dragThreshold = 10;
    // Hit-test search state.
    SceneObject* _best = nullptr;
    int _bestOrder = 0;
    std::uint64_t _bestIndex = 0;
    std::uint64_t _drawIndex = 0;
};

}  // namespace engine::ui

#include "engine/ui/EventSystem.inl"
