/*
 * Adapts the shared scroller to one axis: horizontal, vertical, and a chat variant held at the
 * bottom. TrySwap compares the edges of the view with those of the content and calls the
 * registered handler for the end that was reached, while CalculateOffset measures how far a move
 * would pull the content off the view's edge. In the horizontal scroller a released drag goes from
 * OnEndDrag to SnapBy, which sets _snapTarget, and then to Settle, which eases the content there.
 * These steps share _centres, a scratch list that ChildCentres refills.
 */
#include "gui/carousel/CarouselAxisScrollers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SmoothDamp.h"

namespace Orvel::Gui::Carousels {

using engine::Vec2;
using engine::ui::RectTransform;

namespace {
float Clamp01(float v) {
    // std::clamp would pass NaN through, so it is turned into 0 first.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
float BarSize(float view, float offset, float content) {
    // The handle shrinks as the content is pulled past its end: a view of 400 over content of 1000
    // gives 0.4, and 0.3 with an offset of 100. Empty content gives a full bar.
    return content > 0 ? Clamp01((view - std::fabs(offset)) / content) : 1.f;
}
// The larger in magnitude of the wheel's two components.
float Dominant(Vec2 d) {
    // Lets a wheel that turns on either axis drive a one-axis scroller. The sign is kept, and y
    // wins a tie.
    return std::fabs(d.x) > std::fabs(d.y) ? d.x : d.y;
}
}  // namespace

// --- horizontal ---------------------------------------------------------------------------------------------

void CarouselHorizontalScroller::SetHorizontalScrollbar(engine::ui::Scrollbar* bar) {
    _horizontalScrollbar = engine::Handle<engine::ui::Scrollbar>(bar);
    ListenToScrollbar();
}

void CarouselHorizontalScroller::SetUpContent() {
    RectTransform* content = Content();
    if (!content)
        return;
    if (_looped) {
        CarouselScroller::SetUpContent();
        return;
    }
    // With pivot and anchors both at the left edge, position zero lines up the left edges of
    // content and view. Centred content keeps its authored anchors.
    content->SetPivot({0, 0.5f});
    if (!_alignToCenter)
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
    else if (content->GetObject().GetComponent<engine::ui::LayoutElement>()) {
        // The routine is started only while the component is active; otherwise the request waits
        // for OnEnabled.
        if (IsActiveAndEnabled())
            StartRoutine(AlignToCenter());
        else
            _centerPending = true;
    }
    content->SetAnchoredPosition({});
}

void CarouselHorizontalScroller::OnEnabled() {
    CarouselScroller::OnEnabled();
    if (_centerPending) {
        _centerPending = false;
        StartRoutine(AlignToCenter());
    }
}

engine::Routine CarouselHorizontalScroller::AlignToCenter() {
    co_await engine::WaitEndOfFrame{};
    // Looked up after the wait, since either rectangle may have gone in the meantime.
    RectTransform* content = Content();
    RectTransform* view = ViewRect();
    if (!content || !view)
        co_return;
    if (auto* element = content->GetObject().GetComponent<engine::ui::LayoutElement>()) {
        // Content of 300 in a view of 500 gets a minimum width of 500, which gives its layout room
        // to centre the items. The rebuild applies this at once.
        element->SetMinWidth(view->Size().x);
        engine::ui::ForceRebuildLayoutImmediate(*view);
    }
}

// Lists the centre of each active child in sibling order, measured in the view's local space so
// that it can be compared directly with the centre of the view's rectangle.
void CarouselHorizontalScroller::ChildCentres(std::vector<std::pair<float, RectTransform*>>& out) const {
    out.clear();
    const RectTransform* content = Content();
    RectTransform* view = ViewRect();
    if (!content || !view)
        return;
    const engine::SceneObject& parent = content->GetObject();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::SceneObject& child = parent.Child(i);
        RectTransform* rect = engine::ui::RectOf(child);
        if (!rect || !child.ActiveSelf())
            continue;
        const auto corners = rect->WorldCorners();
        const float left = view->InverseTransformPoint(corners[0]).x;
        const float right = view->InverseTransformPoint(corners[2]).x;
        out.emplace_back((left + right) * 0.5f, rect);
    }
}

// Refills _centres on the way. On a tie the earlier sibling wins, and without active children the
// result is null.
RectTransform* CarouselHorizontalScroller::CenteredChild() const {
    ChildCentres(_centres);
    const float centre = ViewRect()->GetRect().Center().x;
    RectTransform* best = nullptr;
    float bestDistance = 0;
    for (const auto& [x, rect] : _centres)
        if (!best || std::fabs(x - centre) < bestDistance) {
            best = rect;
            bestDistance = std::fabs(x - centre);
        }
    return best;
}

// Picks the item nearest the view's centre, moves on by `steps` and stops at the first or last
// item. It only sets the target; Settle does the moving.
void CarouselHorizontalScroller::SnapBy(int steps) {
    RectTransform* content = Content();
    if (!content)
        return;
    ChildCentres(_centres);
    if (_centres.empty())
        return;
    const float centre = ViewRect()->GetRect().Center().x;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < _centres.size(); ++i)
        if (std::fabs(_centres[i].first - centre) < std::fabs(_centres[nearest].first - centre))
            nearest = i;
    const long target =
        std::clamp(static_cast<long>(nearest) + steps, 0L, static_cast<long>(_centres.size()) - 1);
    // Shifts the content by the distance from the chosen item to the centre. With the view's
    // centre at 200, the item at 600 and the content at -400, the target is -800.
    _snapTarget = content->AnchoredPosition().x + (centre - _centres[static_cast<std::size_t>(target)].first);
    _snapSpeed = 0;
    // Leftover drag speed must not compete with the snap. OnEndDrag therefore reads the velocity
    // before it calls SnapBy.
    _velocity = {};
}

void CarouselHorizontalScroller::OnBeginDrag(engine::ui::PointerEventData& e) {
    CarouselScroller::OnBeginDrag(e);
    // Only a drag the base has accepted cancels the snap, so a refused one lets the content finish
    // settling.
    if (Dragging())
        _snapTarget.reset();
}

void CarouselHorizontalScroller::OnEndDrag(engine::ui::PointerEventData& e) {
    // Read before the base call, which ends the drag.
    const bool wasDragging = Dragging();
    CarouselScroller::OnEndDrag(e);
    if (!_snapToItems || !wasDragging || e.button != engine::ui::PointerButton::Primary)
        return;
    // Content moving left (negative velocity) brings the next item in.
    const float v = _velocity.x;
    // Zero steps settle on the nearest item, which is also the result of a slow release. For a
    // fast one to the left, with the centre at 200 and pages 400 apart: page 1 at 150 is nearest
    // and already past the centre, so one step leads to page 2; with page 2 at 350 nearest, zero
    // steps finish the move to it.
    int steps = 0;
    if (std::fabs(v) >= _flickVelocity) {
        ChildCentres(_centres);
        const float centre = ViewRect()->GetRect().Center().x;
        RectTransform* nearest = CenteredChild();
        float nearestX = centre;
        for (const auto& [x, rect] : _centres)
            if (rect == nearest)
                nearestX = x;
        // A flick moves on from the item that was centred before the drag: the nearest one when it is still
        // on the far side of the centre, else its neighbour.
        if (v < 0)
            steps = nearestX > centre ? 0 : 1;
        else
            steps = nearestX < centre ? 0 : -1;
    }
    SnapBy(steps);
}

void CarouselHorizontalScroller::StopMovement() {
    CarouselScroller::StopMovement();
    // Without this the next Settle would pull the content on towards the old target.
    _snapTarget.reset();
}

// Returns true for each call that moves the content, the landing one included, and false when
// there is no target.
bool CarouselHorizontalScroller::Settle(float dt) {
    RectTransform* content = Content();
    if (!_snapTarget || !content)
        return false;
    Vec2 position = content->AnchoredPosition();
    // _elasticity serves as the smoothing time, with no speed limit. _snapSpeed carries the speed
    // from one call to the next, which is why SnapBy resets it for a new target.
    position.x = engine::SmoothDamp(position.x, *_snapTarget, _snapSpeed, _elasticity,
                                    std::numeric_limits<float>::infinity(), dt);
    // Damping only approaches its target, so the last half unit is jumped to end the snap on the
    // exact position.
    if (std::fabs(position.x - *_snapTarget) < 0.5f) {
        position.x = *_snapTarget;
        _snapTarget.reset();
        _snapSpeed = 0;
    }
    _velocity = {};
    SetContentAnchoredPosition(position);
    return true;
}

void CarouselHorizontalScroller::ScrollContentToRect(RectTransform& rect) {
    RectTransform* content = Content();
    if (!content)
        return;
    Vec2 position = content->AnchoredPosition();
    // Brings the item's anchored point to the content's own anchor, taking item positions as
    // measured from the content's left edge. With pivot 0 an item at 600 puts the content at -600;
    // with pivot 0.5 and a width of 1000 it is -100.
    position.x = content->Pivot().x * content->Size().x - rect.AnchoredPosition().x;
    SetContentAnchoredPosition(position);
}

Vec2 CarouselHorizontalScroller::GetScrollDelta(const engine::ui::PointerEventData& e) const {
    return {Dominant(e.scrollDelta), 0};
}

void CarouselHorizontalScroller::CorrectAnchoredPosition(Vec2& position) const {
    // Keeps the present y, so that scrolling cannot move the content off its axis.
    if (const RectTransform* content = Content())
        position.y = content->AnchoredPosition().y;
}

std::optional<Vec2> CarouselHorizontalScroller::TrySwap(Vec2 scrollRectMin, Vec2 scrollRectMax) {
    const RectTransform* content = Content();
    if (!content)
        return std::nullopt;
    const float width = content->Size().x;
    // Content that fits in the view has no hidden row to move to the other end.
    if (width <= _viewBounds.size.x)
        return std::nullopt;
    const Vec2 position = content->AnchoredPosition();
    const float pivot = content->Pivot().x;
    // The right side is the content's right edge without its padding. At position -700, with pivot
    // 0, width 1000 and padding 20, it is 280, so a view edge at 300 asks for a forward swap.
    if (scrollRectMax.x > position.x - static_cast<float>(_contentPadding.right) + width * (1 - pivot)) {
        if (!SwapForwardHandler())
            return std::nullopt;
        // The handler may decline by returning no size, and then no shift is reported. Moving a
        // row from the left end to the right pulls the others left by its size, so the positive
        // value is the shift that holds them in place; the backward swap mirrors it.
        if (const auto size = SwapForwardHandler()())
            return Vec2{size->x, 0};
    } else if (scrollRectMin.x < position.x + static_cast<float>(_contentPadding.left) - width * pivot) {
        if (!SwapBackwardHandler())
            return std::nullopt;
        if (const auto size = SwapBackwardHandler()())
            return Vec2{-size->x, 0};
    }
    return std::nullopt;
}

void CarouselHorizontalScroller::UpdateScrollbars(Vec2 offset) {
    if (auto* bar = HorizontalScrollbar()) {
        bar->SetSize(BarSize(_viewBounds.size.x, offset.x, _contentBounds.size.x));
        // Set without notification, so that the bar's own listeners do not take this update for a
        // user's drag.
        bar->SetValueWithoutNotify(NormalizedOn(0));
    }
}

// Returns the correction that would bring the content back to the view's edge after a move by
// `delta`. With both left edges at 0, a delta of 30 opens a gap on the left and gives -30.
// Unrestricted movement has no edges to correct.
Vec2 CarouselHorizontalScroller::CalculateOffset(Vec2 delta) const {
    if (_movement == MovementType::Unrestricted)
        return {};
    const float contentMin = _contentBounds.Min().x + delta.x;
    const float contentMax = _contentBounds.Max().x + delta.x;
    const float viewMin = _viewBounds.Min().x, viewMax = _viewBounds.Max().x;
    if (viewMin < contentMin)
        return {viewMin - contentMin, 0};
    if (viewMax > contentMax)
        return {viewMax - contentMax, 0};
    return {};
}

void CarouselHorizontalScroller::DescribeFields(engine::FieldTable<CarouselHorizontalScroller>& f) {
    f.Base<CarouselScroller>()
        .Field("_horizontalScrollbar", &CarouselHorizontalScroller::_horizontalScrollbar)
        .Field("_alignToCenter", &CarouselHorizontalScroller::_alignToCenter)
        .Field("_snapToItems", &CarouselHorizontalScroller::_snapToItems)
        .Field("_flickVelocity", &CarouselHorizontalScroller::_flickVelocity);
}

// --- vertical -----------------------------------------------------------------------------------------------

void CarouselVerticalScroller::SetVerticalScrollbar(engine::ui::Scrollbar* bar) {
    _verticalScrollbar = engine::Handle<engine::ui::Scrollbar>(bar);
    ListenToScrollbar();
}

void CarouselVerticalScroller::SetUpContent() {
    RectTransform* content = Content();
    if (!content)
        return;
    if (_looped) {
        CarouselScroller::SetUpContent();
        return;
    }
    // Holds the content by its top edge, so position zero shows the start of the list and growing
    // content extends downwards.
    content->SetPivot({0.5f, 1});
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetAnchoredPosition({});
}

void CarouselVerticalScroller::ScrollContentToRect(RectTransform& rect) {
    RectTransform* content = Content();
    if (!content)
        return;
    Vec2 position = content->AnchoredPosition();
    // The vertical counterpart measures from the content's top edge, where item positions run
    // negative: with pivot 1 an item at -600 puts the content at 600.
    position.y = (content->Pivot().y - 1) * content->Size().y - rect.AnchoredPosition().y;
    SetContentAnchoredPosition(position);
}

Vec2 CarouselVerticalScroller::GetScrollDelta(const engine::ui::PointerEventData& e) const {
    return {0, Dominant(e.scrollDelta)};
}

void CarouselVerticalScroller::CorrectAnchoredPosition(Vec2& position) const {
    if (const RectTransform* content = Content())
        position.x = content->AnchoredPosition().x;
}

std::optional<Vec2> CarouselVerticalScroller::TrySwap(Vec2 scrollRectMin, Vec2 scrollRectMax) {
    const RectTransform* content = Content();
    if (!content)
        return std::nullopt;
    const float height = content->Size().y;
    if (height <= _viewBounds.size.y)
        return std::nullopt;
    const Vec2 position = content->AnchoredPosition();
    const float pivot = content->Pivot().y;
    // Since y grows upwards, the view's maximum meets the start of the list, so this end swaps
    // backward and the lower one forward, the reverse of the horizontal order.
    if (scrollRectMax.y > position.y - static_cast<float>(_contentPadding.bottom) + height * (1 - pivot)) {
        if (!SwapBackwardHandler())
            return std::nullopt;
        // A row added at the top pushes the others down by its size, and the positive y makes up
        // for that. The forward swap below needs the opposite sign.
        if (const auto size = SwapBackwardHandler()())
            return Vec2{0, size->y};
    } else if (scrollRectMin.y < position.y + static_cast<float>(_contentPadding.top) - height * pivot) {
        if (!SwapForwardHandler())
            return std::nullopt;
        if (const auto size = SwapForwardHandler()())
            return Vec2{0, -size->y};
    }
    return std::nullopt;
}

void CarouselVerticalScroller::UpdateScrollbars(Vec2 offset) {
    if (auto* bar = VerticalScrollbar()) {
        bar->SetSize(BarSize(_viewBounds.size.y, offset.y, _contentBounds.size.y));
        bar->SetValueWithoutNotify(NormalizedOn(1));
    }
}

Vec2 CarouselVerticalScroller::CalculateOffset(Vec2 delta) const {
    if (_movement == MovementType::Unrestricted)
        return {};
    const float contentMin = _contentBounds.Min().y + delta.y;
    const float contentMax = _contentBounds.Max().y + delta.y;
    const float viewMin = _viewBounds.Min().y, viewMax = _viewBounds.Max().y;
    // The top edge is tested first, so it decides when a move would leave gaps at both ends.
    if (viewMax > contentMax)
        return {0, viewMax - contentMax};
    if (viewMin < contentMin)
        return {0, viewMin - contentMin};
    return {};
}

void CarouselVerticalScroller::DescribeFields(engine::FieldTable<CarouselVerticalScroller>& f) {
    f.Base<CarouselScroller>().Field("_verticalScrollbar", &CarouselVerticalScroller::_verticalScrollbar);
}

// --- chat ---------------------------------------------------------------------------------------------------

void CarouselChatScroller::SetUpContent() {
    RectTransform* content = Content();
    if (!content)
        return;
    if (_looped) {
        CarouselScroller::SetUpContent();
        return;
    }
    // Holds the content by its bottom edge: position zero shows the end of the list, and added
    // height extends upwards while the lowest item stays in place.
    content->SetPivot({0.5f, 0});
    content->SetAnchors({0.5f, 0}, {0.5f, 0});
    content->SetAnchoredPosition({});
}

}  // namespace Orvel::Gui::Carousels
