/*
 * Spins a value round a closed wheel from pointer input. A press and the drags after it only
 * record state; LateUpdate does the moving, taking its velocity from the drag while the pointer is
 * held, and from friction plus the magnet's pull afterwards. OnEndDrag therefore judges the swipe
 * by the velocity that the last dragged LateUpdate left behind.
 */
#include "gui/carousel/CustomHorizontalScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/UiModule.h"

namespace Orvel::Gui {

namespace {
// Drags are scaled as on a reference screen 1920 pixels across at one dot per inch.
constexpr float kReferenceWidth = 1920;
}  // namespace

float CustomHorizontalScroller::Wrap(float value) {
    // A NaN or infinity would otherwise stay in NormalizedValue for good, as each frame builds on
    // the last.
    if (!std::isfinite(value))
        return 0;
    // Subtracting the floor also handles negatives: -0.25 has floor -1 and becomes 0.75. A tiny
    // negative can round up to exactly 1, which the next line folds to 0.
    value -= std::floor(value);
    return value >= 1 ? 0 : value;
}

float CustomHorizontalScroller::ShortestPull(float value, float target) {
    float pull = target - value;
    // From 0.9 to 0.1 the plain difference is -0.8; adding a full turn gives +0.2, the short way
    // across the seam.
    if (std::fabs(pull) >= 0.5f)
        pull -= pull > 0 ? 1.f : -1.f;
    return pull;
}

float CustomHorizontalScroller::DragScale() const {
    const auto& screen = GetRuntime().Screen();
    // An unknown density or width of 0 yields scale 0, so drags then have no effect instead of
    // dividing by zero.
    const float pixels = screen.dpi * static_cast<float>(screen.width);
    return pixels > 0 ? kReferenceWidth / pixels : 0.f;
}

float CustomHorizontalScroller::DragDelta() const {
    return _dragDelta * DragScale();
}

void CustomHorizontalScroller::SetMagnetPosition(float position) {
    // Position 1 is the same point as 0, since ShortestPull from 0 to 1 gives 0.
    _magnetPosition = std::clamp(position, 0.f, 1.f);
    _useMagnet = true;
}

void CustomHorizontalScroller::OnPointerDown(engine::ui::PointerEventData& e) {
    _startClickTime = GetRuntime().Time().UnscaledTime();
    _startClickPos = e.position;
    _useMagnet = false;
    _dragging = true;
    // With no drag recorded, the next LateUpdate computes velocity 0, so a press halts a spinning
    // wheel.
    _dragDelta = 0;
}

// A mostly sideways movement counts with its whole length (in the direction of its x), any other with its
// x alone.
void CustomHorizontalScroller::OnDrag(engine::ui::PointerEventData& e) {
    // A delta of (-4, 3) counts as -5, while (3, 4) counts as 3.
    _dragDelta = std::fabs(e.delta.x) > std::fabs(e.delta.y) ? e.delta.Length() * (e.delta.x < 0 ? -1.f : 1.f)
                                                             : e.delta.x;
}

void CustomHorizontalScroller::OnPointerUp(engine::ui::PointerEventData& e) {
    _dragging = false;
    const double elapsed = GetRuntime().Time().UnscaledTime() - _startClickTime;
    const engine::Vec2 travel = e.position - _startClickPos;
    // Both sides are squared pixels: the default threshold of 100 allows 10 pixels of travel.
    if (elapsed <= _clickTime && engine::Vec2::Dot(travel, travel) <= _clickThreshold)
        _click.OnNext({e.position.x, e.position.y, 0});
}

void CustomHorizontalScroller::OnEndDrag(engine::ui::PointerEventData&) {
    _dragDelta = 0;
    _velocity *= _dragForce;
    const double elapsed = GetRuntime().Time().UnscaledTime() - _startClickTime;
    if (std::fabs(_velocity) < _highVelocityThreshold && elapsed < _smallScrollTime) {
        // Velocity has the opposite sign to the drag, so a swipe to the right reports -1; a
        // velocity of exactly 0 reports 1.
        _scrollToNext.OnNext(_velocity < 0 ? -1.f : 1.f);
        _useMagnet = true;
    }
    _dragging = false;
}

void CustomHorizontalScroller::LateUpdate() {
    const float dt = engine::ui::UiModule::FrameDelta(GetRuntime());
    if (_dragging) {
        _velocity = -_dragDelta * DragScale();
        NormalizedValue = Wrap(NormalizedValue + dt * _velocity * _sensitivity);
        // The movement is used up here, so a pointer held still gives velocity 0 on the next
        // frame.
        _dragDelta = 0;
        return;
    }
    float pull = ShortestPull(NormalizedValue, _magnetPosition);
    float inertia = _inertia;
    // A fast spin coasts on friction alone, even with the magnet on, until it drops below the
    // threshold.
    if (HighVelocity() || !_useMagnet) {
        pull = 0;
    } else {
        // An eighth of the inertia brakes harder near the magnet: at 0.5 and a frame of 0.02 s,
        // the loss per frame rises from 4% to 32% of the velocity.
        inertia *= 0.125f;
        pull *= _decelerationRate;
    }
    if (inertia > 0)
        _velocity = _velocity - _velocity * dt / inertia + pull;
    else
        _velocity = pull;
    NormalizedValue = Wrap(NormalizedValue + dt * _velocity);
}

void CustomHorizontalScroller::DescribeFields(engine::FieldTable<CustomHorizontalScroller>& f) {
    f.Field("_clickThreshold", &CustomHorizontalScroller::_clickThreshold)
        .Field("_clickTime", &CustomHorizontalScroller::_clickTime)
        .Field("_smallScrollTime", &CustomHorizontalScroller::_smallScrollTime)
        .Field("_sideClickVelocity", &CustomHorizontalScroller::_sideClickVelocity)
        .Field("_sensitivity", &CustomHorizontalScroller::_sensitivity)
        .Field("_inertia", &CustomHorizontalScroller::_inertia)
        .Field("_highVelocityThreshold", &CustomHorizontalScroller::_highVelocityThreshold)
        .Field("_nextCardVelocityThreshold", &CustomHorizontalScroller::_nextCardVelocityThreshold)
        .Field("_dragForce", &CustomHorizontalScroller::_dragForce)
        .Field("_useMagnet", &CustomHorizontalScroller::_useMagnet)
        .Field("_magnetPower", &CustomHorizontalScroller::_magnetPower)
        .Field("_decelerationRate", &CustomHorizontalScroller::_decelerationRate)
        .Field("_minDistanceToDrag", &CustomHorizontalScroller::_minDistanceToDrag)
        .Field("_minVelocityToDrag", &CustomHorizontalScroller::_minVelocityToDrag)
        .Field("_magnetPosition", &CustomHorizontalScroller::_magnetPosition)
        .Field("NormalizedValue", &CustomHorizontalScroller::NormalizedValue);
}

}  // namespace Orvel::Gui
