#pragma once
// A scroll view whose content the user drags, flings or wheels, with elastic or clamped edges and inertia,
// and an item swap: when the view's edge passes the content's inner edge (its layout group's padding
// inside the content's own edge), the scroller asks a swap handler to move an item from one end of the
// content to the other and shifts the content back by the returned size, so a short row of recycled items
// can show a long or endless list (see Carousel.h).
//
// The class is abstract: CarouselHorizontalScroller and CarouselVerticalScroller fix the axis,
// CarouselChatScroller is a vertical one whose content grows upward from the bottom. The component sits on
// the view rectangle (usually with a masking image); the content is a child rectangle with a layout group.
//
// Frame order: pointer callbacks in phase 2 move the content while dragging; the late update (phase 7,
// unscaled time, so a paused game still scrolls) runs the spring-back, the inertia, the change
// notification and at most one swap; the layout pass (phase 8) then re-places the swapped items, so the
// drawn frame shows the content where it was. Nothing runs when nothing moved.
//
// Positions are the content's anchored position; bounds are boxes in the view's local space.
#include <functional>
#include <optional>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "reactive/Disposable.h"
#include "reactive/Subject.h"

namespace Orvel::Gui::Carousels {

enum class MovementType : std::uint8_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A value that applies only when its condition holds (inertia: on or off, and its deceleration rate).
struct ConditionalFloat {
    bool Condition = true;
    float Value = 0;
    static void DescribeFields(engine::FieldTable<ConditionalFloat>& f) {
        f.Field("Condition", &ConditionalFloat::Condition).Field("Value", &ConditionalFloat::Value);
    }
};

// An axis-aligned box by centre and size.
struct Bounds2 {
    engine::Vec2 center, size;
    engine::Vec2 Min() const { return center - size * 0.5f; }
    engine::Vec2 Max() const { return center + size * 0.5f; }
    bool operator==(const Bounds2&) const = default;
};

class CarouselScroller : public engine::Component,
                         public engine::ui::IInitializePotentialDragHandler,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler,
                         public engine::ui::IScrollHandler,
                         public engine::ui::ILayoutFinishedHandler {
    ENGINE_TYPE(CarouselScroller, engine::Component, engine::ui::IInitializePotentialDragHandler,
                engine::ui::IBeginDragHandler, engine::ui::IDragHandler, engine::ui::IEndDragHandler,
                engine::ui::IScrollHandler, engine::ui::ILayoutFinishedHandler)

public:
    // Returns the size of the item it moved, or none when nothing was moved.
    using SwapHandler = std::function<std::optional<engine::Vec2>()>;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::RectTransform> _content;
    MovementType _movement = MovementType::Elastic;
    float _elasticity = 0.1f;  // smoothing time of the spring-back, seconds
    ConditionalFloat _inertia{true, 0.135f};
    float _scrollSensitivity = 1;
    bool _maintainTransform = false;  // leave the content's anchors alone at set-up
    bool _looped = false;
    bool Locked = false;  // ignore drags and the wheel (a drag in progress still ends)

    // --- properties -------------------------------------------------------------------------------------
    engine::ui::RectTransform* Content() const { return _content.Get(); }
    // Sets the content; a scroller that is already set up sets the new content up at once.
    void SetContent(engine::ui::RectTransform* content);
    MovementType Movement() const { return _movement; }
    void SetMovement(MovementType m) { _movement = m; }
    float Elasticity() const { return _elasticity; }
    bool Inertia() const { return _inertia.Condition; }
    float DecelerationRate() const { return _inertia.Value; }
    float ScrollSensitivity() const { return _scrollSensitivity; }
    bool Looped() const { return _looped; }
    engine::Vec2 Velocity() const { return _velocity; }
    void SetVelocity(engine::Vec2 v) { _velocity = v; }
    bool Dragging() const { return _dragging; }
    engine::ui::RectTransform* ViewRect() const;
    // The normalized position after each change.
    const rx::EventStream<engine::Vec2>& ValueChangedEvent() const { return _valueChanged; }
    const engine::ui::RectOffset& ContentPadding() const { return _contentPadding; }

    engine::Vec2 NormalizedPosition();
    void SetNormalizedPosition(engine::Vec2 v);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOn(v, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOn(v, 1); }

    // --- operations -------------------------------------------------------------------------------------
    // Remembers the content position; with `resetSavedPositionOnDrag` the next drag forgets it.
    void SavePosition(bool resetSavedPositionOnDrag);
    // Moves the content back to the saved position, if any; forgets it when `clearAfter`.
    void RestorePosition(bool clearAfter);
    bool HasSavedPosition() const { return _savedPosition.has_value(); }
    void SetSwapHandlers(SwapHandler swapForward, SwapHandler swapBackward);
    // Takes the content's children away: pooled ones go back to their GUI pool, others are destroyed.
    void Clear();
    // At the end of this frame, puts `rect`'s leading edge at the content's origin and swaps until settled,
    // then calls `cb`. Only while the scroller's object is active itself.
    void ScrollTo(engine::ui::RectTransform& rect, std::function<void()> cb = {});
    virtual void StopMovement() { _velocity = {}; }
    // Moves the content (keeping the other axis for a one-axis scroller) and updates the bounds.
    virtual void SetContentAnchoredPosition(engine::Vec2 position);

    // --- engine callbacks -------------------------------------------------------------------------------
    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Start() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnScroll(engine::ui::PointerEventData& e) override;
    void OnLayoutFinished() override { Rebuild(); }

    // How far an over-stretch of `overStretching` shows in a view of `viewSize`.
    static float RubberDelta(float overStretching, float viewSize);

    static void DescribeFields(engine::FieldTable<CarouselScroller>& f);

protected:
    CarouselScroller() = default;

    // Set-up of the content's pivot, anchors and position (the looped form; axes override it).
    virtual void SetUpContent();
    // After a layout pass: bounds, scrollbars, the remembered state.
    virtual void Rebuild();
    virtual void ScrollContentToRect(engine::ui::RectTransform& rect) = 0;
    virtual engine::Vec2 GetScrollDelta(const engine::ui::PointerEventData& e) const { return e.scrollDelta; }
    virtual void CorrectAnchoredPosition(engine::Vec2& /*position*/) const {}
    // Asks the handler for the edge the view has passed; the swap to apply to the position, if any.
    virtual std::optional<engine::Vec2> TrySwap(engine::Vec2 scrollRectMin, engine::Vec2 scrollRectMax) = 0;
    virtual void UpdateScrollbars(engine::Vec2 /*offset*/) {}
    // The offset that brings the content (moved by `delta`) back inside the edges.
    virtual engine::Vec2 CalculateOffset(engine::Vec2 delta) const = 0;
    virtual engine::ui::Scrollbar* AxisScrollbar() const { return nullptr; }
    // A released content that settles on its own (a pager snapping to an item) moves here; true when it
    // did, and the spring-back and inertia then stay out.
    virtual bool Settle(float /*dt*/) { return false; }
    // After a swap moved the content by `swap`.
    virtual void OnSwapped(engine::Vec2 /*swap*/) {}
    virtual void OnScrollbarValue(float /*value*/) {}

    // Starts listening to the scrollbar (when enabled); call after assigning a new one.
    void ListenToScrollbar();
    void UpdateBounds();
    // Forces a canvas update when no layout pass has completed since enabling.
    void EnsureLayout();
    // One swap test; applies the swap and returns true when one happened.
    bool SwapOnce();
    void UpdatePrevData();
    void SetNormalizedPositionOn(float value, int axis);
    float NormalizedOn(int axis) const;
    bool Usable() const;

    const SwapHandler& SwapForwardHandler() const { return _swapForwardHandler; }
    const SwapHandler& SwapBackwardHandler() const { return _swapBackwardHandler; }

    Bounds2 _contentBounds, _viewBounds;
    engine::ui::RectOffset _contentPadding;
    engine::Vec2 _velocity;

private:
    engine::Routine ScrollRoutine(engine::Handle<engine::ui::RectTransform> rect);

    rx::Subject<engine::Vec2> _valueChanged;
    engine::Vec2 _pointerStartLocalCursor, _contentStartPosition;
    mutable engine::Handle<engine::ui::RectTransform> _viewRect;
    std::optional<engine::Vec2> _savedPosition;
    bool _resetSavedPositionOnDrag = false;
    bool _dragging = false;
    engine::Vec2 _prevPosition;
    Bounds2 _prevContentBounds, _prevViewBounds;
    bool _hasRebuiltLayout = false;
    std::optional<engine::Vec2> _dragCursor;
    SwapHandler _swapForwardHandler, _swapBackwardHandler;
    engine::RoutineHandle _scrollRoutine;
    std::function<void()> _scrollCallback;
    bool _firstTime = true;
    bool _awoken = false;
    rx::Disposable _scrollbarListener;
};

}  // namespace Orvel::Gui::Carousels

WC_ENUM_NAMES(Orvel::Gui::Carousels::MovementType,
              {Orvel::Gui::Carousels::MovementType::Unrestricted, "Unrestricted"},
              {Orvel::Gui::Carousels::MovementType::Elastic, "Elastic"},
              {Orvel::Gui::Carousels::MovementType::Clamped, "Clamped"});
