#pragma once
// A wheel control: a normalized value in [0, 1) that the user spins by dragging sideways, with inertia, a
// click (a short press that barely moved), a flick-to-next signal (a short, slow swipe: ScrollToNext with
// the swipe's direction, and the magnet comes on) and a magnet that settles the value on a set position by
// the shorter way round. Drags are measured in screen widths at the screen's density, so the wheel turns
// alike on every device; the motion runs in the late update on unscaled time.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/EventHandlers.h"
#include "reactive/Subject.h"

namespace Orvel::Gui {

class CustomHorizontalScroller : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IEndDragHandler {
    ENGINE_TYPE(CustomHorizontalScroller, engine::Component, engine::ui::IPointerDownHandler,
                engine::ui::IPointerUpHandler, engine::ui::IDragHandler, engine::ui::IEndDragHandler)

public:
    // --- authored ---------------------------------------------------------------------------------------
    float _clickThreshold = 100;  // squared pointer travel (pixels) a click may have
    float _clickTime = 0.3f;      // seconds a click may last
    float _smallScrollTime = 0.5f;
    float _sideClickVelocity = 0;  // kept for content; no behaviour reads it
    float _sensitivity = 1;
    float _inertia = 0.5f;  // seconds over which a spin loses most of its speed
    float _highVelocityThreshold = 1;
    float _nextCardVelocityThreshold = 0;  // kept for content; no behaviour reads it
    float _dragForce = 1;
    bool _useMagnet =
        false;  // the magnet is on: a press switches it off, a short swipe or SetMagnetPosition on
    float _magnetPower = 1;  // kept for content; no behaviour reads it
    float _decelerationRate = 1;
    float _minDistanceToDrag = 0;  // kept for content; no behaviour reads it
    float _minVelocityToDrag = 0;  // kept for content; no behaviour reads it
    float _magnetPosition = 0;

    float NormalizedValue = 0;

    // --- reading and steering -----------------------------------------------------------------------------
    float Velocity() const { return _velocity; }
    bool HighVelocity() const { return std::abs(_velocity) >= _highVelocityThreshold && !_dragging; }
    // Clamped to [0, 1]; switches the magnet on.
    void SetMagnetPosition(float position);
    bool MagnetOn() const { return _useMagnet; }
    bool Dragging() const { return _dragging; }
    // The drag of this frame in wheel units.
    float DragDelta() const;
    // The pointer position of a click.
    const rx::EventStream<engine::Vec3>& Click() const { return _click; }
    // The direction (+1 or -1) of a short, slow swipe.
    const rx::EventStream<float>& ScrollToNext() const { return _scrollToNext; }

    // The value moved by `delta`, wrapped into [0, 1).
    static float Wrap(float value);
    // The pull from `value` to `target` the shorter way round the wheel.
    static float ShortestPull(float value, float target);

    // --- engine callbacks -------------------------------------------------------------------------------
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void LateUpdate() override;

    static void DescribeFields(engine::FieldTable<CustomHorizontalScroller>& f);

private:
    // Pixels of drag to wheel units on this screen.
    float DragScale() const;

    float _velocity = 0;
    double _startClickTime = 0;
    engine::Vec2 _startClickPos;
    float _dragDelta = 0;
    bool _dragging = false;
    rx::Subject<engine::Vec3> _click;
    rx::Subject<float> _scrollToNext;
};

}  // namespace Orvel::Gui
