/*
 * Keeps a clamped value and size and mirrors them into the handle's anchors. The setters and the
 * drag all end in UpdateHandle, and a drag goes through SetValue, so it notifies like any other
 * change.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
float Clamp01(float v) {
    // NaN would pass through std::clamp, so it becomes 0 here.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
}  // namespace

void Scrollbar::SetValue(float v) {
    v = Clamp01(v);
    if (v == _value)
        return;
    _value = v;
    // The handle moves before the event, so subscribers see it in place.
    UpdateHandle();
    _changed.OnNext(_value);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    _value = Clamp01(v);
    UpdateHandle();
}

void Scrollbar::SetSize(float s) {
    _size = Clamp01(s);
    UpdateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    _handle = Handle<RectTransform>(handle);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = _handle.Get();
    if (!handle)
        return;
    const int axis = Vertical() ? 1 : 0;
    const float position = Reversed() ? 1 - _value : _value;
    // The handle's low edge travels over what its size leaves free: value 0.5 with size 0.2 gives
    // 0.4, so the anchors span 0.4 to 0.6.
    const float lo = position * (1 - _size);
    Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    if (axis == 0) {
        min.x = lo;
        max.x = lo + _size;
    } else {
        min.y = lo;
        max.y = lo + _size;
    }
    handle->SetAnchors(min, max);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    const RectTransform* bar = RectOf(GetObject());
    if (!bar || e.button != PointerButton::Primary)
        return;
    const Rect r = bar->WorldRect();
    // Only the free travel counts: a bar 200 wide with size 0.2 has 160, so a drag of 16 adds 0.1.
    // A size of 1 leaves none, and the drag is ignored.
    const float length = (Vertical() ? r.height : r.width) * (1 - _size);
    if (length <= 0)
        return;
    const float delta = (Vertical() ? e.delta.y : e.delta.x) / length;
    SetValue(_value + (Reversed() ? -delta : delta));
}

void Scrollbar::DescribeFields(FieldTable<Scrollbar>& f) {
    f.Field("value", &Scrollbar::_value)
        .Field("size", &Scrollbar::_size)
        .Field("direction", &Scrollbar::_direction);
}

}  // namespace engine::ui
