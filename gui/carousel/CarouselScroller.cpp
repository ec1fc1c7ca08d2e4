/*
 * Turns drags, the wheel, scrollbar values and per-frame physics into moves of one content
 * rectangle inside a view, leaving axis-specific decisions to virtual hooks. Each path works on
 * cached boxes in the view's space, so UpdateBounds has to run after the content moves and before
 * CalculateOffset or NormalizedOn reads them. Pointer handlers set the position directly, while
 * LateUpdate adds spring-back and inertia, notifies listeners and tries a swap. A finished layout
 * pass calls Rebuild, which records the state that LateUpdate compares against to decide whether
 * anything changed. SwapOnce shifts the content and re-bases the drag and the remembered state
 * together, so a swap is not mistaken for movement.
 */
#include "gui/carousel/CarouselScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SmoothDamp.h"
#include "engine/ui/UiModule.h"
#include "gui/pool/Pool.h"

namespace Orvel::Gui::Carousels {

using engine::Vec2;
using engine::ui::PointerButton;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

namespace {
// A ScrollTo on a content whose handler keeps answering stops after this many swaps.
constexpr int kMaxSettleSwaps = 1000;
// The position moves less than this (squared) between notifications: nothing to tell.
constexpr float kStillDistanceSquared = 0.1f;

// Picks a component by index so that loops can treat both axes alike: 0 is x, any other value is
// y. This overload returns a reference, so it can be assigned to.
float& On(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float On(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* CarouselScroller::ViewRect() const {
    // Looked up on first use and cached in a mutable handle; as long as the handle is empty, each
    // call looks again.
    if (!_viewRect)
        _viewRect = engine::Handle<RectTransform>(engine::ui::RectOf(GetObject()));
    return _viewRect.Get();
}

void CarouselScroller::SetContent(RectTransform* content) {
    _content = engine::Handle<RectTransform>(content);
    // Before Awake the handle is only stored, and Awake then does the set-up, so a content
    // assigned early is not set up twice.
    if (_awoken && content)
        SetUpContent();
}

void CarouselScroller::Awake() {
    _awoken = true;
    if (Content())
        SetUpContent();
}

void CarouselScroller::SetUpContent() {
    RectTransform* content = Content();
    if (!content || _maintainTransform)
        return;
    // With pivot and anchors all at the centre, an anchored position of zero puts the content's
    // centre on the centre of its parent rectangle.
    content->SetPivot({0.5f, 0.5f});
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->SetAnchoredPosition({});
}

void CarouselScroller::OnEnabled() {
    ListenToScrollbar();
    engine::ui::UiModule::Of(GetRuntime()).AddLayoutFinishedHandler(*this);
}

void CarouselScroller::OnDisabled() {
    engine::ui::UiModule::Of(GetRuntime()).RemoveLayoutFinishedHandler(*this);
    _scrollbarListener.Dispose();
    // Forgetting the completed layout makes EnsureLayout force a fresh one after the next enable,
    // instead of relying on sizes from before the disable.
    _hasRebuiltLayout = false;
}

// Drops the old subscription first, so calling this again after a scrollbar change never leaves
// two listeners. The lambda captures this, which is why OnDisabled disposes the subscription too.
void CarouselScroller::ListenToScrollbar() {
    _scrollbarListener.Dispose();
    if (!IsActiveAndEnabled())
        return;
    if (auto* bar = AxisScrollbar())
        _scrollbarListener = bar->OnValueChanged().Subscribe([this](float v) { OnScrollbarValue(v); });
}

// Copies the padding of the content's layout group. A missing content also leaves the pointer
// null, so it throws the same exception as a content without a layout group.
void CarouselScroller::Start() {
    const RectTransform* content = Content();
    const engine::ui::RectOffset* padding =
        content ? engine::ui::LayoutPaddingOf(content->GetObject()) : nullptr;
    if (!padding)
        throw std::invalid_argument("[" + std::string(GetType().Name()) + "] the content of \"" +
                                    std::string(GetObject().Name()) + "\" needs an enabled layout group");
    _contentPadding = *padding;
}

bool CarouselScroller::Usable() const {
    return IsActiveAndEnabled() && Content() != nullptr && ViewRect() != nullptr;
}

void CarouselScroller::Rebuild() {
    UpdateBounds();
    UpdateScrollbars({});
    UpdatePrevData();
    _hasRebuiltLayout = true;
}

void CarouselScroller::EnsureLayout() {
    auto& ui = engine::ui::UiModule::Of(GetRuntime());
    // The InLayout test keeps a call made during a layout pass from starting another one inside
    // it.
    if (!_hasRebuiltLayout && !ui.InLayout())
        ui.ForceUpdateCanvases();
}

// Refreshes both boxes from the current transforms. The content's box is the axis-aligned hull of
// its four corners in view space, so scale or rotation between the two rectangles is accounted
// for.
void CarouselScroller::UpdateBounds() {
    RectTransform* view = ViewRect();
    if (!view)
        return;  // not on a UI rectangle: nothing to scroll in
    const engine::Rect viewRect = view->GetRect();
    _viewBounds = {viewRect.Center(), viewRect.Size()};
    RectTransform* content = Content();
    if (!content) {
        _contentBounds = {};
        return;
    }
    // Starting from inverted extremes lets the first corner replace both limits.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    const engine::Mat4 toView = view->WorldToLocalMatrix();
    for (const engine::Vec3& corner : content->WorldCorners()) {
        const engine::Vec3 local = toView.MultiplyPoint3x4(corner);
        lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
        hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
    }
    Bounds2 b{(lo + hi) * 0.5f, hi - lo};
    const Vec2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = On(_viewBounds.size, axis) - On(b.size, axis);
        if (excess > 0) {
            // A content smaller than the view is treated as view-sized, growing away from its
            // pivot. With a view of 300, a content of 200 and pivot 0, the excess is 100 and the
            // centre moves by +50, so the lower edge stays where it was; with pivot 1 the upper
            // edge stays.
            On(b.center, axis) -= excess * (On(pivot, axis) - 0.5f);
            On(b.size, axis) = On(_viewBounds.size, axis);
        }
    }
    _contentBounds = b;
}

// The result grows ever more slowly and stays below viewSize, keeping the sign of the stretch. For
// a stretch of 100 in a view of 200: 100 * 0.55 / 200 + 1 = 1.275, and (1 - 1 / 1.275) * 200 gives
// about 43. A zero view size returns early because it would be a divisor.
float CarouselScroller::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0)
        return 0;
    const float sign = overStretching > 0 ? 1.f : (overStretching < 0 ? -1.f : 0.f);
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

void CarouselScroller::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = Content();
    if (!content)
        return;
    // The hook edits the local copy before the comparison, so a move that it cancels entirely
    // costs neither a transform write nor a bounds update.
    CorrectAnchoredPosition(position);
    if (position != content->AnchoredPosition()) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// --- drag ---------------------------------------------------------------------------------------------------

void CarouselScroller::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary)
        return;
    // Clearing the velocity here stops a running fling as soon as the pointer goes down, before
    // any drag has begun.
    _velocity = {};
}

void CarouselScroller::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary || Locked || !Usable())
        return;
    UpdateBounds();
    // Measured from the press position rather than the current one, so the distance covered before
    // the drag was recognised is included in the first move.
    const auto start = engine::ui::ScreenPointToLocalPointInRectangle(*ViewRect(), e.pressPosition);
    if (!start)
        return;
    _pointerStartLocalCursor = *start;
    _contentStartPosition = Content()->AnchoredPosition();
    _dragging = true;
}

void CarouselScroller::OnDrag(PointerEventData& e) {
    if (_resetSavedPositionOnDrag && _savedPosition)
        _savedPosition.reset();
    if (!_dragging || e.button != PointerButton::Primary || Locked || !Usable())
        return;
    const auto cursor = engine::ui::ScreenPointToLocalPointInRectangle(*ViewRect(), e.position);
    if (!cursor)
        return;
    _dragCursor = cursor;
    UpdateBounds();
    const Vec2 current = Content()->AnchoredPosition();
    // Computed from the start of the drag, not from the previous event, so rounding and
    // rubber-band corrections do not build up.
    Vec2 position = _contentStartPosition + (*cursor - _pointerStartLocalCursor);
    const Vec2 offset = CalculateOffset(position - current);
    // Adding the offset brings the content back to the edge. The elastic case then lets part of
    // the overshoot through: with an offset of -100 in a view of 200, RubberDelta is about -43, so
    // the content ends 43 past the edge instead of 100.
    position += offset;
    if (_movement == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (On(offset, axis) != 0)
                On(position, axis) -= RubberDelta(On(offset, axis), On(_viewBounds.size, axis));
    }
    SetContentAnchoredPosition(position);
}

void CarouselScroller::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Primary)
        return;
    _dragging = false;
    // Without a cursor, a swap that happens after the release no longer re-bases the pointer
    // start.
    _dragCursor.reset();
}

void CarouselScroller::OnScroll(PointerEventData& e) {
    if (Locked || !Usable())
        return;
    EnsureLayout();
    UpdateBounds();
    const Vec2 delta = GetScrollDelta(e);
    const Vec2 current = Content()->AnchoredPosition();
    // The y delta is negated: with a sensitivity of 20, a delta of +1 lowers the anchored y by 20.
    // Only the clamped mode is limited here; an elastic overshoot is left for LateUpdate to spring
    // back.
    Vec2 position = current + Vec2{delta.x, -delta.y} * _scrollSensitivity;
    if (_movement == MovementType::Clamped)
        position += CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// --- per frame ----------------------------------------------------------------------------------------------

void CarouselScroller::LateUpdate() {
    if (_firstTime) {
        _firstTime = false;
        return;
    }
    RectTransform* content = Content();
    if (!content || !ViewRect() || content->GetObject().ChildCount() == 0)
        return;
    EnsureLayout();
    UpdateBounds();
    const float dt = engine::ui::UiModule::FrameDelta(GetRuntime());
    const Vec2 offset = CalculateOffset({});
    // The order of the tests matters: Settle moves the content, so it must not be called during a
    // drag or with a zero time step.
    const bool settled = dt > 0 && !_dragging && Settle(dt);
    if (!settled && dt > 0 && !_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
        const Vec2 current = content->AnchoredPosition();
        Vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = On(_velocity, axis);
            if (_movement == MovementType::Elastic && On(offset, axis) != 0) {
                // Springs towards the in-bounds position. SmoothDamp also updates speed through
                // the reference, so the spring starts with the fling's velocity and carries its
                // own into the next frame.
                On(position, axis) =
                    engine::SmoothDamp(On(current, axis), On(current, axis) + On(offset, axis), speed,
                                       _elasticity, std::numeric_limits<float>::infinity(), dt);
            } else if (Inertia()) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, a speed of 1000 falls to 135. Speeds under 1 become zero, so the
                // content comes to rest instead of creeping.
                speed *= std::pow(DecelerationRate(), dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                On(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (_velocity != Vec2{}) {
            if (_movement == MovementType::Clamped)
                position += CalculateOffset(position - current);
            SetContentAnchoredPosition(position);
        }
    }
    if (dt > 0 && _dragging && Inertia()) {
        const Vec2 fresh = (content->AnchoredPosition() - _prevPosition) / dt;
        // Blends the measured speed in gradually so that one uneven frame does not decide the
        // fling. At dt = 0.02, t is 0.2, so a velocity of 0 with a measured 500 becomes 100; from
        // 0.1 seconds up, the measured speed replaces the old one.
        const float t = std::min(dt * 10, 1.f);
        _velocity = _velocity + (fresh - _velocity) * t;
    }
    const Vec2 moved = content->AnchoredPosition() - _prevPosition;
    // Smaller moves leave _prevPosition as it is, so a slow drift adds up over frames until it
    // passes the threshold and is reported.
    if (_viewBounds != _prevViewBounds || _contentBounds.size != _prevContentBounds.size ||
        Vec2::Dot(moved, moved) > kStillDistanceSquared) {
        UpdateScrollbars(offset);
        _valueChanged.OnNext(NormalizedPosition());
        SwapOnce();
        UpdatePrevData();
    }
}

bool CarouselScroller::SwapOnce() {
    RectTransform* content = Content();
    if (!content)
        return false;
    const Vec2 view = _viewBounds.size;
    const Vec2 anchorMin = content->AnchorMin(), anchorMax = content->AnchorMax();
    // The view's edges measured from the content's anchor, the same frame as its anchored
    // position. For a view 300 wide, centred anchors give -150 and 150, while anchors at the left
    // edge give 0 and 300.
    const Vec2 min{-view.x * anchorMin.x, -view.y * anchorMin.y};
    const Vec2 max{view.x * (1 - anchorMax.x), view.y * (1 - anchorMax.y)};
    const std::optional<Vec2> swap = TrySwap(min, max);
    if (!swap || *swap == Vec2{})
        return false;
    const Vec2 position = content->AnchoredPosition() + *swap;
    content->SetAnchoredPosition(position);
    UpdateBounds();
    // The next drag event adds the cursor's travel to the start position. Restarting both from the
    // shifted content and the last cursor keeps that event from undoing the swap.
    _contentStartPosition = position;
    if (_dragging && _dragCursor)
        _pointerStartLocalCursor = *_dragCursor;
    // Records the shifted position so that the next frame does not read the swap as drag speed or
    // as a change to report.
    UpdatePrevData();
    OnSwapped(*swap);
    return true;
}

void CarouselScroller::UpdatePrevData() {
    if (const RectTransform* content = Content())
        _prevPosition = content->AnchoredPosition();
    else
        _prevPosition = {};
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

// --- normalized position ------------------------------------------------------------------------------------

float CarouselScroller::NormalizedOn(int axis) const {
    const float contentSize = On(_contentBounds.size, axis), viewSize = On(_viewBounds.size, axis);
    const float viewMin = On(_viewBounds.Min(), axis), contentMin = On(_contentBounds.Min(), axis);
    if (contentSize <= viewSize)
        return viewMin > contentMin ? 1.f : 0.f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float CarouselScroller::HorizontalNormalizedPosition() {
    UpdateBounds();
    return NormalizedOn(0);
}

float CarouselScroller::VerticalNormalizedPosition() {
    UpdateBounds();
    return NormalizedOn(1);
}

Vec2 CarouselScroller::NormalizedPosition() {
    UpdateBounds();
    return {NormalizedOn(0), NormalizedOn(1)};
}

void CarouselScroller::SetNormalizedPosition(Vec2 v) {
    SetNormalizedPositionOn(v.x, 0);
    SetNormalizedPositionOn(v.y, 1);
}

void CarouselScroller::SetNormalizedPositionOn(float value, int axis) {
    RectTransform* content = Content();
    if (!content)
        return;
    EnsureLayout();
    UpdateBounds();
    const float hidden = On(_contentBounds.size, axis) - On(_viewBounds.size, axis);
    // Inverts NormalizedOn: finds where the content's lower edge must lie and moves by the
    // difference. For a content from -400 to 600, a view from -100 to 100 and a value of 0.5, the
    // edge belongs at -500, so the position drops by 100. The value is not clamped here.
    const float contentMinPosition = On(_viewBounds.Min(), axis) - value * hidden;
    Vec2 position = content->AnchoredPosition();
    const float target = On(position, axis) + contentMinPosition - On(_contentBounds.Min(), axis);
    if (std::fabs(target - On(position, axis)) > 0.01f) {
        On(position, axis) = target;
        content->SetAnchoredPosition(position);
        // Stops the fling on this axis only, so it does not carry the content away from the
        // position just set.
        On(_velocity, axis) = 0;
        UpdateBounds();
    }
}

// --- operations ---------------------------------------------------------------------------------------------

void CarouselScroller::SavePosition(bool resetSavedPositionOnDrag) {
    if (const RectTransform* content = Content()) {
        _savedPosition = content->AnchoredPosition();
        _resetSavedPositionOnDrag = resetSavedPositionOnDrag;
    }
}

void CarouselScroller::RestorePosition(bool clearAfter) {
    RectTransform* content = Content();
    if (!content || !_savedPosition)
        return;
    content->SetAnchoredPosition(*_savedPosition);
    UpdateBounds();
    if (clearAfter)
        _savedPosition.reset();
}

void CarouselScroller::SetSwapHandlers(SwapHandler swapForward, SwapHandler swapBackward) {
    _swapForwardHandler = std::move(swapForward);
    _swapBackwardHandler = std::move(swapBackward);
}

void CarouselScroller::Clear() {
    RectTransform* content = Content();
    if (!content)
        return;
    engine::SceneObject& parent = content->GetObject();
    // Walks backwards because detaching a child shortens the list, which would make a forward walk
    // skip entries. A pooled child whose pool no longer exists is destroyed like an ordinary one.
    for (std::size_t i = parent.ChildCount(); i-- > 0;) {
        engine::SceneObject& child = parent.Child(i);
        if (auto* pooled = child.GetComponent<GuiPool::PoolComponent>();
            pooled && !pooled->OwnerPool.expired()) {
            pooled->Unspawn();
            continue;
        }
        // Out of the layout at once; the object itself goes at the end of the frame.
        child.SetActive(false);
        child.SetParent(nullptr, false);
        GetRuntime().Destroy(child);
    }
}

// A second call before the routine has run replaces both target and callback, so the first
// callback is never called. On an inactive scroller the call returns without keeping or calling
// cb.
void CarouselScroller::ScrollTo(RectTransform& rect, std::function<void()> cb) {
    if (!GetObject().ActiveSelf() || !IsActiveAndEnabled())
        return;
    _scrollCallback = std::move(cb);
    StopRoutine(_scrollRoutine);
    _scrollRoutine = StartRoutine(ScrollRoutine(engine::Handle<RectTransform>(&rect)));
}

engine::Routine CarouselScroller::ScrollRoutine(engine::Handle<RectTransform> rect) {
    co_await engine::WaitEndOfFrame{};
    // The handle is checked again after the wait, since the target may have been destroyed by
    // then; the callback still runs in that case.
    if (RectTransform* target = rect.Get()) {
        ScrollContentToRect(*target);
        UpdateBounds();
        // The loop body is empty because SwapOnce in the condition does the work, ending the loop
        // when nothing is left to swap.
        for (int i = 0; i < kMaxSettleSwaps && SwapOnce(); ++i) {
        }
    }
    _scrollRoutine = {};
    // The routine handle is cleared and the callback moved to a local before the call, so a
    // callback that starts another ScrollTo does not have its new state overwritten.
    if (auto cb = std::move(_scrollCallback)) {
        _scrollCallback = nullptr;
        cb();
    }
}

void CarouselScroller::DescribeFields(engine::FieldTable<CarouselScroller>& f) {
    f.Field("_content", &CarouselScroller::_content)
        .Field("_movement", &CarouselScroller::_movement)
        .Field("_elasticity", &CarouselScroller::_elasticity)
        .Field("_inertia", &CarouselScroller::_inertia)
        .Field("_scrollSensitivity", &CarouselScroller::_scrollSensitivity)
        .Field("_maintainTransform", &CarouselScroller::_maintainTransform)
        .Field("_looped", &CarouselScroller::_looped)
        .Field("Locked", &CarouselScroller::Locked);
}

}  // namespace Orvel::Gui::Carousels
