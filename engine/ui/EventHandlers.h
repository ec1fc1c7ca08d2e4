#pragma once
// Pointer callbacks of the UI event system. A component receives a kind of callback by implementing its
// interface; the event system delivers each callback to the nearest object, from the hit element upwards,
// that has an active and enabled component implementing it (every such component on that object hears it).
// Enter and exit go to every object on the path between the old and the new hovered element instead.
#include <cstdint>

#include "engine/core/EngineObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

enum class PointerButton : std::uint8_t { Primary, Other };

// One pointer's state as handlers see it. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    int buttonId = 0;  // the platform's id: 0 primary (left button or touch)
    PointerButton button = PointerButton::Primary;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;        // for drag callbacks: movement since the previous drag callback (or begin-drag)
    Vec2 scrollDelta;  // for scroll callbacks
    bool dragging = false;
    // A handler of initialize-potential-drag may clear this to begin dragging on the first move.
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    // What the pointer is over now, what was pressed, what is being dragged (may be empty).
    Handle<SceneObject> hovered;
    Handle<SceneObject> pressed;
    Handle<SceneObject> dragged;
    Handle<SceneObject> hit;  // the raw element the last hit test found
};

class IPointerDownHandler {
    ENGINE_ROOT_INTERFACE(IPointerDownHandler)
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
    ENGINE_ROOT_INTERFACE(IPointerUpHandler)
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
    ENGINE_ROOT_INTERFACE(IPointerClickHandler)
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
    ENGINE_ROOT_INTERFACE(IPointerEnterHandler)
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
    ENGINE_ROOT_INTERFACE(IPointerExitHandler)
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
    ENGINE_ROOT_INTERFACE(IInitializePotentialDragHandler)
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
    ENGINE_ROOT_INTERFACE(IBeginDragHandler)
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
    ENGINE_ROOT_INTERFACE(IDragHandler)
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
    ENGINE_ROOT_INTERFACE(IEndDragHandler)
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
    ENGINE_ROOT_INTERFACE(IScrollHandler)
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine::ui
