#pragma once
// The scroller's axes. Horizontal: a row scrolled left and right (optionally centred in the view while it
// is shorter than the view); vertical: a column read from the top; chat: a column that grows upward from
// the bottom, newest message at the bottom. Each has an optional scrollbar that shows and sets the
// normalized position of its axis.
#include <vector>

#include "gui/carousel/CarouselScroller.h"

namespace Orvel::Gui::Carousels {

class CarouselHorizontalScroller : public CarouselScroller {
    ENGINE_TYPE(CarouselHorizontalScroller, CarouselScroller)

public:
    engine::Handle<engine::ui::Scrollbar> _horizontalScrollbar;
    // Keeps a short row centred: the content's layout element is at least as wide as the view.
    bool _alignToCenter = false;
    // Paging: a released content settles with an item centred in the view (the nearest one, or the next
    // one in the flick's direction when the release is faster than _flickVelocity units per second).
    bool _snapToItems = false;
    float _flickVelocity = 300;

    // Snaps to the item `steps` items away from the centred one (a page indicator's arrows).
    void SnapBy(int steps);
    // The content's child whose centre is nearest the view's centre (null without active children).
    engine::ui::RectTransform* CenteredChild() const;
    bool Snapping() const { return _snapTarget.has_value(); }

    engine::ui::Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(engine::ui::Scrollbar* bar);

    void OnEnabled() override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void StopMovement() override;

    static void DescribeFields(engine::FieldTable<CarouselHorizontalScroller>& f);

protected:
    void SetUpContent() override;
    void ScrollContentToRect(engine::ui::RectTransform& rect) override;
    engine::Vec2 GetScrollDelta(const engine::ui::PointerEventData& e) const override;
    void CorrectAnchoredPosition(engine::Vec2& position) const override;
    std::optional<engine::Vec2> TrySwap(engine::Vec2 scrollRectMin, engine::Vec2 scrollRectMax) override;
    void UpdateScrollbars(engine::Vec2 offset) override;
    engine::Vec2 CalculateOffset(engine::Vec2 delta) const override;
    engine::ui::Scrollbar* AxisScrollbar() const override { return HorizontalScrollbar(); }
    void OnScrollbarValue(float value) override { SetHorizontalNormalizedPosition(value); }
    bool Settle(float dt) override;
    void OnSwapped(engine::Vec2 swap) override {
        if (_snapTarget)
            *_snapTarget += swap.x;
    }

private:
    engine::Routine AlignToCenter();
    // The centre x of the content's active children in the view's space, in sibling order.
    void ChildCentres(std::vector<std::pair<float, engine::ui::RectTransform*>>& out) const;
    std::optional<float> _snapTarget;  // the content x being settled on
    float _snapSpeed = 0;
    mutable std::vector<std::pair<float, engine::ui::RectTransform*>> _centres;
    bool _centerPending = false;  // set up before the first enable: the centring waits for it
};

class CarouselVerticalScroller : public CarouselScroller {
    ENGINE_TYPE(CarouselVerticalScroller, CarouselScroller)

public:
    engine::Handle<engine::ui::Scrollbar> _verticalScrollbar;

    engine::ui::Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(engine::ui::Scrollbar* bar);

    static void DescribeFields(engine::FieldTable<CarouselVerticalScroller>& f);

protected:
    void SetUpContent() override;
    void ScrollContentToRect(engine::ui::RectTransform& rect) override;
    engine::Vec2 GetScrollDelta(const engine::ui::PointerEventData& e) const override;
    void CorrectAnchoredPosition(engine::Vec2& position) const override;
    std::optional<engine::Vec2> TrySwap(engine::Vec2 scrollRectMin, engine::Vec2 scrollRectMax) override;
    void UpdateScrollbars(engine::Vec2 offset) override;
    engine::Vec2 CalculateOffset(engine::Vec2 delta) const override;
    engine::ui::Scrollbar* AxisScrollbar() const override { return VerticalScrollbar(); }
    void OnScrollbarValue(float value) override { SetVerticalNormalizedPosition(value); }
};

class CarouselChatScroller final : public CarouselVerticalScroller {
    ENGINE_TYPE(CarouselChatScroller, CarouselVerticalScroller)

public:
    static void DescribeFields(engine::FieldTable<CarouselChatScroller>& f) {
        f.Base<CarouselVerticalScroller>();
    }

protected:
    void SetUpContent() override;
};

}  // namespace Orvel::Gui::Carousels
