#pragma once
// Carousel<TData>: a data list of any length shown in a CarouselScroller with a small, recycled set of item
// views. It creates just enough items to fill the view plus `extraItemsCount` rows, and when the scroller
// reaches an end it moves items from one end to the other and re-initialises them with the next data. One
// scroll direction (the scroller's), one item per row or a grid of several, optionally endless (the
// scroller's `_looped`) and optionally in reverse sibling order.
//
// How to use it (a horizontal pager, one page per view):
//   - a view object with a CarouselHorizontalScroller (_movement Elastic or Clamped) and, as its child, the
//     content rectangle with a HorizontalLayoutGroup (spacing, padding; control neither child size); the
//     scroller's `_content` names the content;
//   - an ICarouselFactory<TData> whose Create makes one page object under the content (size = the view's),
//     and an ICarouselItem<TData> per page that shows a TData in Init;
//   - the owner (a GUI controller) keeps the carousel:
//         _pages = std::make_unique<Carousel<PageId>>(*scroller, factory);
//         _pages->Init(pageIds);                       // or Init(pageIds, false, cb, startIndex)
//     for flick-to-next paging set the scroller's `_snapToItems` (a release settles with a page centred, a
//     fast one on the next page), and read the shown page with CenteredIndex() (a page indicator);
//   - Clear() when the view closes. The carousel removes its swap handlers from the scroller when destroyed.
// TData must be copyable and equality-comparable: an item's data index is the first equal element.
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/OrvelLog.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "gui/carousel/CarouselAxisScrollers.h"
#include "gui/carousel/CarouselItem.h"

namespace Orvel::Gui {

// The row count of a flexible grid across a cross size: the smallest n >= 1 for which n + 1 cells and n
// gaps reach the cross size.
inline int FlexibleRowMultiplier(float cell, float gap, float crossSize) {
    if (cell + gap <= 0)
        return 1;
    int n = 1;
    while (static_cast<float>(n + 1) * cell + static_cast<float>(n) * gap < crossSize)
        ++n;
    return n;
}

// A data index for any position: 0 for 0, i modulo the count for positive i, and from the end for
// negative i (-1 is the last element).
inline int WrapIndex(int i, int count) {
    if (count <= 0 || i == 0)
        return 0;
    if (i > 0)
        return i % count;
    return (count + (i % count)) % count;
}

template <class TData>
class Carousel {
public:
    using Item = ICarouselItem<TData>;
    using ItemList = std::list<std::unique_ptr<Item>>;

    // Notifications after swaps: swapUpdate after every swap request, swapEnd when the forward end of a
    // plain list is reached.
    std::function<void()> swapUpdate;
    std::function<void()> swapEnd;

    // Throws std::invalid_argument when the scroller has no content or its content no layout group.
    Carousel(Carousels::CarouselScroller& scroller, std::shared_ptr<ICarouselFactory<TData>> itemFactory,
             std::function<void(Item&)> environmentInitializer = {},
             std::optional<engine::Vec2> overrideSwapSize = std::nullopt, int extraItemsCount = 1);
    Carousel(const Carousel&) = delete;
    Carousel& operator=(const Carousel&) = delete;
    virtual ~Carousel();

    // Stops the scroller and puts its content at position zero.
    void ResetScroller();
    // Shows `data` from `idx` (0 without one) and, with an index, scrolls to its item, then calls `cb`.
    // A null list logs "Null argument: data" and leaves the carousel empty.
    void Init(const std::vector<TData>* data, bool isReversed = false, std::function<void()> cb = {},
              std::optional<int> idx = std::nullopt);
    void Init(const std::vector<TData>& data, bool isReversed = false, std::function<void()> cb = {},
              std::optional<int> idx = std::nullopt) {
        Init(&data, isReversed, std::move(cb), idx);
    }
    // The data index of the first laid-out item.
    std::optional<int> GetFirstIndex() const;
    void ReplaceData(const TData& oldData, const TData& newData);
    // Scrolls to the item showing `data`, rebuilding the items from its index when none shows it. The
    // rectangle of that item, or null when `data` is not in the list.
    engine::ui::RectTransform* ScrollTo(const TData& data, std::function<void()> cb = {});
    // Removes the swap handlers and every item.
    void Clear();
    void UpdateCurrentItems();
    void UpdateItem(const TData& data);

    const std::vector<TData>& Data() const { return _data; }
    const ItemList& Items() const { return _items; }
    std::size_t SpareCount() const { return _extraItems.size(); }
    int RowMultiplier() const { return _rowMultiplier; }
    float Spacing() const { return _spacing; }
    bool IsHorizontal() const { return _isHorizontal; }
    Carousels::CarouselScroller* Scroller() const { return _scroller.Get(); }
    // The data index of the item centred in a horizontal scroller's view (a pager's current page).
    std::optional<int> CenteredIndex() const;
    // The data index of `data` (the first equal element), or -1.
    int IndexOf(const TData& data) const;
    int GetIndex(int i) const { return WrapIndex(i, static_cast<int>(_data.size())); }

    virtual std::optional<engine::Vec2> SwapForward();
    virtual std::optional<engine::Vec2> SwapBackward() { return SwapBackwardCore(nullptr); }

protected:
    void InitItems(std::optional<int> initialIndx, std::function<void()> cb, bool specialInit);
    float CalcSize() const;
    bool Filled() const;
    void ClearItems();
    // The backward swap; `heights` (when given) receives the minimum layout heights of the last item taken
    // and the last one re-added.
    std::optional<engine::Vec2> SwapBackwardCore(std::pair<float, float>* heights);
    Item* FindItem(const TData& data) const;
    bool Looped() const { return _scroller && _scroller->Looped(); }
    void PlaceFirst(Item& item) const;
    void PlaceLast(Item& item) const;
    engine::Vec2 SizeOf(const Item& item) const;
    static void SetItemActive(Item& item, bool active) {
        if (auto* rect = item.Rect())
            rect->GetObject().SetActive(active);
    }

    engine::Handle<Carousels::CarouselScroller> _scroller;
    std::shared_ptr<ICarouselFactory<TData>> _itemFactory;
    std::function<void(Item&)> _environmentInitializer;
    std::vector<TData> _data;
    ItemList _items;
    ItemList _extraItems;  // a stack: the front is the top
    ItemList _taken;       // the items of one swap in flight (kept as a member: swaps allocate nothing)
    float _containerSize = 0;
    float _spacing = 0;
    int _rowMultiplier = 1;
    bool _isHorizontal = false;
    bool _reverseItems = false;
    std::optional<engine::Vec2> _overrideSwapSize;
    int _extraItemsCount = 1;
};

}  // namespace Orvel::Gui

#include "gui/carousel/Carousel.inl"
