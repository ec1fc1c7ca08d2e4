/*
 * Turns a batch of pointer events into handler callbacks, using hit tests against the registered
 * raycasters. Press, Move and Release share one pointer record: a press picks the pressed, click
 * and drag targets, moves feed the drag target, and the release finishes the sequence and clears
 * them. Targets are held as handles and read again after callbacks, because a handler may destroy
 * the object it runs on.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine::ui {

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) {
    _raycasters.reserve(16);
}

void EventSystem::RegisterRaycaster(GraphicRaycaster& r) {
    // Enabling twice must not add a second entry, or the same canvas would be searched twice per
    // hit test.
    if (std::find(_raycasters.begin(), _raycasters.end(), &r) == _raycasters.end())
        _raycasters.push_back(&r);
}

void EventSystem::UnregisterRaycaster(GraphicRaycaster& r) {
    std::erase(_raycasters, &r);
}

// --- hit-testing
// --------------------------------------------------------------------------------------------

void EventSystem::SearchCanvas(SceneObject& object, const GraphicRaycaster& owner, int sortingOrder,
                               Vec2 point) {
    // An inactive object ends the search for its whole subtree.
    if (!object.ActiveSelf())
        return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->Enabled())
            return;  // a disabled canvas hides its contents
        // A nested canvas that does not override sorting keeps the order passed down to it.
        if (canvas->OverrideSorting() || canvas->IsRootCanvas())
            sortingOrder = canvas->SortingOrder();
        auto* own = object.GetComponent<GraphicRaycaster>();
        // Only an enabled raycaster claims its nested canvas; otherwise the outer raycaster
        // searches on through it.
        if (own && own != &owner && own->Enabled())
            return;  // tested by its own raycaster
    }
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget())
            continue;
        // Numbered before the hit test and before the children are visited, so a child ranks above
        // its parent and a later sibling above an earlier one.
        const std::uint64_t index = ++_drawIndex;
        if (!graphic->HitTest(point) || !CanvasGroup::EffectiveBlocksRaycasts(object))
            continue;
        // Sorting order decides first: order 5 beats order 3 whatever the indices. At equal order,
        // index 12 beats index 7.
        if (!_best || sortingOrder > _bestOrder || (sortingOrder == _bestOrder && index > _bestIndex)) {
            _best = &object;
            _bestOrder = sortingOrder;
            _bestIndex = index;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        SearchCanvas(object.Child(i), owner, sortingOrder, point);
}

SceneObject* EventSystem::Raycast(Vec2 point) {
    _best = nullptr;
    // The index runs on across raycasters, so at equal sorting order a graphic found through a
    // later registered raycaster wins.
    _drawIndex = 0;
    for (GraphicRaycaster* r : _raycasters) {
        if (!r->IsActiveAndEnabled())
            continue;
        Canvas* canvas = CanvasOf(r->GetObject());
        if (!canvas || canvas->GetRenderMode() != RenderMode::ScreenSpaceOverlay)
            continue;
        SearchCanvas(canvas->GetObject(), *r, canvas->EffectiveSortingOrder(), point);
    }
    return _best;
}

// --- delivery
// -----------------------------------------------------------------------------------------------

void EventSystem::UpdateHover(SceneObject* hit) {
    SceneObject* old = _data.hovered.Get();
    if (old == hit)
        return;
    // The deepest object that holds both the old and the new element: it and its ancestors stay hovered.
    SceneObject* common = nullptr;
    // Moving from C in A/B/C to D in A/D stops at A, so C and B hear exit and D hears enter. If
    // either side is null, nothing is shared and the whole chain is notified.
    for (SceneObject* a = old; a && hit && !common; a = a->Parent()) {
        if (a == hit || hit->IsChildOf(*a))
            common = a;
    }
    // Taken before the exit callbacks, which may destroy the new element; the enter loop then has
    // nothing to visit.
    Handle<SceneObject> keepHit(hit);
    for (Handle<SceneObject> o(old); o && o.Get() != common; o = Handle<SceneObject>(o->Parent()))
        Execute<IPointerExitHandler>(*o, [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    // Set between the two loops, so exit handlers still read the old element and enter handlers
    // the new one.
    _data.hovered = keepHit;
    for (Handle<SceneObject> o = keepHit; o && o.Get() != common; o = Handle<SceneObject>(o->Parent()))
        Execute<IPointerEnterHandler>(*o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
}

void EventSystem::Press(const PointerEvent& e) {
    if (_down)
        return;  // one pointer at a time
    _down = true;
    _data.buttonId = e.button;
    _data.button = e.button == 0 ? PointerButton::Primary : PointerButton::Other;
    _data.position = e.position;
    _data.pressPosition = e.position;
    _data.delta = {};
    _data.dragging = false;
    _data.useDragThreshold = true;
    _data.eligibleForClick = true;
    _lastDragPosition = e.position;

    SceneObject* hit = Raycast(e.position);
    _data.hit = Handle<SceneObject>(hit);
    // Release clears the hover, so a press with no move in between sends its enter callbacks here,
    // ahead of down.
    UpdateHover(hit);
    hit = _data.hit.Get();  // an enter handler may have destroyed it

    SceneObject* pressed = FindHandler<IPointerDownHandler>(hit);
    _clickCandidate = Handle<SceneObject>(FindHandler<IPointerClickHandler>(hit));
    // Without a down handler the click handler's object counts as pressed, so it can still receive
    // up.
    _data.pressed = Handle<SceneObject>(pressed ? pressed : _clickCandidate.Get());
    _data.dragged = Handle<SceneObject>(FindHandler<IDragHandler>(hit));
    if (pressed)
        Execute<IPointerDownHandler>(*pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // Read from the handle again, since the down handler may have destroyed the drag target.
    if (SceneObject* drag = _data.dragged.Get()) {
        Execute<IInitializePotentialDragHandler>(
            *drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
    }
}

void EventSystem::Move(Vec2 position) {
    _data.position = position;
    SceneObject* hit = Raycast(position);
    _data.hit = Handle<SceneObject>(hit);
    UpdateHover(hit);
    if (!_down)
        return;
    SceneObject* drag = _data.dragged.Get();
    if (!drag)
        return;
    if (!_data.dragging) {
        const Vec2 moved = position - _data.pressPosition;
        // Compares squared lengths: with a threshold of 10, a move of (6, 8) gives 100 and begins
        // the drag, while (6, 7) gives 85 and does not.
        const bool far = moved.x * moved.x + moved.y * moved.y >= _dragThreshold * _dragThreshold;
        if (_data.useDragThreshold && !far)
            return;
        _data.dragging = true;
        // From here on the release is no click, even if the pointer returns to the element.
        _data.eligibleForClick = false;
        _data.delta = moved;
        Execute<IBeginDragHandler>(*drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        drag = _data.dragged.Get();
        if (!drag)
            return;
    }
    // Pressed at (0, 0) and moved to (12, 0), begin-drag and the first drag both carry (12, 0); a
    // further move to (15, 0) carries (3, 0).
    _data.delta = position - _lastDragPosition;
    if (_data.delta == Vec2{})
        return;
    _lastDragPosition = position;
    Execute<IDragHandler>(*drag, [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Release(const PointerEvent& e) {
    if (!_down || e.button != _data.buttonId)
        return;
    // Plays the last stretch as a move, so drag handlers receive it and a jump beyond the
    // threshold becomes a drag, not a click.
    if (e.position != _data.position)
        Move(e.position);
    _data.position = e.position;
    // Tested again because callbacks during the move may have changed what lies under the pointer.
    SceneObject* hit = Raycast(e.position);
    _data.hit = Handle<SceneObject>(hit);

    // Copied first because handlers receive the record by mutable reference; end-drag depends on
    // the state before up.
    const Handle<SceneObject> pressed = _data.pressed;
    const Handle<SceneObject> dragged = _data.dragged;
    const bool wasDragging = _data.dragging;
    if (pressed)
        Execute<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    SceneObject* clickNow = FindHandler<IPointerClickHandler>(_data.hit.Get());
    if (_data.eligibleForClick && _clickCandidate && clickNow == _clickCandidate.Get())
        Execute<IPointerClickHandler>(*clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    if (wasDragging && dragged)
        Execute<IEndDragHandler>(*dragged, [&](IEndDragHandler& h) { h.OnEndDrag(_data); });

    // Cleared after up, click and end-drag, whose handlers may read these fields, but before the
    // exit callbacks, which see the pointer as no longer down.
    _down = false;
    _data.dragging = false;
    _data.eligibleForClick = false;
    _data.pressed.Reset();
    _data.dragged.Reset();
    _clickCandidate.Reset();
    UpdateHover(nullptr);
}

void EventSystem::Scroll(const PointerEvent& e) {
    SceneObject* hit = Raycast(e.position);
    _data.hit = Handle<SceneObject>(hit);
    _data.scrollDelta = e.scroll;
    if (SceneObject* target = FindHandler<IScrollHandler>(hit))
        Execute<IScrollHandler>(*target, [&](IScrollHandler& h) { h.OnScroll(_data); });
}

void EventSystem::Process(std::span<const PointerEvent> events) {
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down:
                Press(e);
                break;
            case PointerPhase::Move:
                // While a pointer is down, moves of other ids are dropped; with none down, any
                // move updates the hover.
                if (!_down || e.button == _data.buttonId)
                    Move(e.position);
                break;
            case PointerPhase::Up:
                Release(e);
                break;
            case PointerPhase::Scroll:
                Scroll(e);
                break;
        }
    }
}

}  // namespace engine::ui
