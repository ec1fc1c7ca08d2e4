#pragma once
// A scrollbar: a value 0..1 (the scrolled position) and a size 0..1 (the visible fraction), with a
// value-changed stream. When a handle rectangle is set, its anchors along the bar's axis show the value and
// size. Dragging the bar moves the value (the handle follows the pointer within the bar's rectangle).
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "reactive/Subject.h"

namespace engine::ui {

enum class ScrollbarDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Component, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_TYPE(Scrollbar, Component, IDragHandler, IInitializePotentialDragHandler)

public:
    float Value() const { return _value; }
    // Clamped to 0..1; raises OnValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return _size; }
    void SetSize(float s);
    ScrollbarDirection Direction() const { return _direction; }
    void SetDirection(ScrollbarDirection d) { _direction = d; }
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* handle);
    const rx::EventStream<float>& OnValueChanged() const { return _changed; }

    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;

    static void DescribeFields(FieldTable<Scrollbar>& f);

private:
    void UpdateHandle();
    bool Vertical() const {
        return _direction == ScrollbarDirection::BottomToTop || _direction == ScrollbarDirection::TopToBottom;
    }
    bool Reversed() const {
        return _direction == ScrollbarDirection::RightToLeft || _direction == ScrollbarDirection::TopToBottom;
    }

    float _value = 0;
    float _size = 0.2f;
    ScrollbarDirection _direction = ScrollbarDirection::LeftToRight;
    Handle<RectTransform> _handle;
    rx::Subject<float> _changed;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::ScrollbarDirection, {engine::ui::ScrollbarDirection::LeftToRight, "LeftToRight"},
              {engine::ui::ScrollbarDirection::RightToLeft, "RightToLeft"},
              {engine::ui::ScrollbarDirection::BottomToTop, "BottomToTop"},
              {engine::ui::ScrollbarDirection::TopToBottom, "TopToBottom"});
