#pragma once
// A component that receives every pointer callback. The handlers do nothing here; game components derive
// from it and override the ones they care about (the event system delivers each kind to the nearest
// object that has a handler, so an EventTrigger catches all kinds for its subtree).
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
    ENGINE_TYPE(EventTrigger, Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
                IPointerEnterHandler, IPointerExitHandler, IInitializePotentialDragHandler, IBeginDragHandler,
                IDragHandler, IEndDragHandler, IScrollHandler)

public:
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {}
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}
};

}  // namespace engine::ui
