#pragma once
// Carousel<TData>'s member definitions (included by Carousel.h).
#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace Orvel::Gui {

template <class TData>
Carousel<TData>::Carousel(Carousels::CarouselScroller& scroller,
                          std::shared_ptr<ICarouselFactory<TData>> itemFactory,
                          std::function<void(Item&)> environmentInitializer,
                          std::optional<engine::Vec2> overrideSwapSize, int extraItemsCount)
    : _scroller(&scroller),
      _itemFactory(std::move(itemFactory)),
      _environmentInitializer(std::move(environmentInitializer)),
      _overrideSwapSize(overrideSwapSize),
      _extraItemsCount(std::max(0, extraItemsCount)) {
    _isHorizontal = dynamic_cast<Carousels::CarouselHorizontalScroller*>(&scroller) != nullptr;
    const int axis = _isHorizontal ? 0 : 1;
    const int cross = 1 - axis;
    const engine::Vec2 view = scroller.ViewRect()->Size();
    _containerSize = engine::ui::AxisOf(view, axis);
    engine::ui::RectTransform* content = scroller.Content();
    if (!content)
        throw std::invalid_argument("[Carousel] the scroller \"" + std::string(scroller.GetObject().Name()) +
                                    "\" has no content");
    const engine::SceneObject& contentObject = content->GetObject();
    if (auto* line = contentObject.GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>()) {
        _spacing = line->Spacing();
        return;
    }
    auto* grid = contentObject.GetComponent<engine::ui::GridLayoutGroup>();
    if (!grid)
        throw std::invalid_argument("[Carousel] the content \"" + std::string(contentObject.Name()) +
                                    "\" has no layout group to measure");
    _spacing = engine::ui::AxisOf(grid->Spacing(), axis);
    if (grid->Constraint() != engine::ui::GridConstraint::Flexible)
        _rowMultiplier = grid->ConstraintCount();
    else
        _rowMultiplier = FlexibleRowMultiplier(engine::ui::AxisOf(grid->CellSize(), cross),
                                               engine::ui::AxisOf(grid->Spacing(), cross),
                                               engine::ui::AxisOf(view, cross));
}

template <class TData>
Carousel<TData>::~Carousel() {
    // The handlers call into this carousel: the scroller must not keep them.
    if (auto* scroller = _scroller.Get())
        scroller->SetSwapHandlers({}, {});
}

template <class TData>
void Carousel<TData>::ResetScroller() {
    auto* scroller = _scroller.Get();
    if (!scroller)
        return;
    scroller->StopMovement();
    if (auto* content = scroller->Content())
        content->SetAnchoredPosition({});
}

template <class TData>
void Carousel<TData>::Init(const std::vector<TData>* data, bool isReversed, std::function<void()> cb,
                           std::optional<int> idx) {
    _reverseItems = isReversed;
    if (auto* scroller = _scroller.Get()) {
        Carousels::CarouselScroller::SwapHandler forward = [this] { return SwapForward(); };
        Carousels::CarouselScroller::SwapHandler backward = [this] { return SwapBackward(); };
        if (isReversed)
            std::swap(forward, backward);
        scroller->SetSwapHandlers(std::move(forward), std::move(backward));
    }
    if (!data) {
        Orvel::Utils::OrvelLog::LogError("Null argument: data");
        return;
    }
    _data = *data;
    if (!_data.empty())
        InitItems(idx, std::move(cb), false);
}

template <class TData>
int Carousel<TData>::IndexOf(const TData& data) const {
    auto it = std::find(_data.begin(), _data.end(), data);
    return it == _data.end() ? -1 : static_cast<int>(it - _data.begin());
}

template <class TData>
typename Carousel<TData>::Item* Carousel<TData>::FindItem(const TData& data) const {
    for (const auto& item : _items)
        if (item->Data() == data)
            return item.get();
    return nullptr;
}

template <class TData>
engine::Vec2 Carousel<TData>::SizeOf(const Item& item) const {
    if (_overrideSwapSize)
        return *_overrideSwapSize;
    const auto* rect = item.Rect();
    return rect ? rect->Size() : engine::Vec2{};
}

template <class TData>
void Carousel<TData>::PlaceFirst(Item& item) const {
    if (auto* rect = item.Rect()) {
        if (_reverseItems)
            rect->GetObject().SetAsLastSibling();
        else
            rect->GetObject().SetAsFirstSibling();
    }
}

template <class TData>
void Carousel<TData>::PlaceLast(Item& item) const {
    if (auto* rect = item.Rect()) {
        if (_reverseItems)
            rect->GetObject().SetAsFirstSibling();
        else
            rect->GetObject().SetAsLastSibling();
    }
}

template <class TData>
float Carousel<TData>::CalcSize() const {
    const int axis = _isHorizontal ? 0 : 1;
    float size = 0;
    int i = 0;
    for (const auto& item : _items) {
        if (i % _rowMultiplier == 0)
            if (const auto* rect = item->Rect())
                size += engine::ui::AxisOf(rect->Size(), axis);
        ++i;
    }
    const int rows = (static_cast<int>(_items.size()) + _rowMultiplier - 1) / _rowMultiplier;
    if (rows >= 2)
        size += _spacing * static_cast<float>(rows - 1);
    return size;
}

template <class TData>
bool Carousel<TData>::Filled() const {
    return CalcSize() >= _containerSize && static_cast<int>(_items.size()) % _rowMultiplier == 0;
}

template <class TData>
void Carousel<TData>::InitItems(std::optional<int> initialIndx, std::function<void()> cb, bool specialInit) {
    auto* scroller = _scroller.Get();
    engine::ui::RectTransform* content = scroller ? scroller->Content() : nullptr;
    if (!content || !_itemFactory)
        return;
    const int count = static_cast<int>(_data.size());
    const bool looped = Looped();
    const int initial = initialIndx.value_or(0);
    int extra = 0;
    bool alternate = true;
    int b = initial;
    bool backFilling = false;
    while (true) {
        const bool filled = Filled();
        if ((!filled && extra > 0) || (filled && (!alternate || extra > 0 || !looped))) {
            if (extra >= _extraItemsCount * _rowMultiplier)
                break;
            ++extra;
        }
        bool spare = false;
        if (!looped && b >= count) {
            if (extra == 0 && static_cast<int>(_items.size()) < b) {
                backFilling = true;
                b = initial - 1;
            } else if (extra == 0) {
                break;
            } else {
                spare = true;
            }
        }
        if (!looped && b < 0)
            break;  // back-filling reached the start
        std::unique_ptr<Item> item = _itemFactory->Create(*content);
        if (!item)
            break;
        if (_environmentInitializer)
            _environmentInitializer(*item);
        if (spare) {
            SetItemActive(*item, false);
            _extraItems.push_front(std::move(item));
            continue;
        }
        const int index = alternate && looped ? GetIndex(-b) : GetIndex(b);
        item->Init(_data[static_cast<std::size_t>(index)]);
        if ((alternate && looped) || backFilling || specialInit) {
            PlaceFirst(*item);
            _items.push_front(std::move(item));
        } else {
            PlaceLast(*item);
            _items.push_back(std::move(item));
        }
        if (static_cast<int>(_items.size()) >= count)
            break;
        if (backFilling)
            --b;
        else if (!looped || alternate)
            ++b;
        alternate = !alternate;
    }
    if (initialIndx && !specialInit && *initialIndx >= 0 && *initialIndx < count)
        if (Item* target = FindItem(_data[static_cast<std::size_t>(*initialIndx)]))
            if (auto* rect = target->Rect())
                scroller->ScrollTo(*rect, std::move(cb));
}

template <class TData>
std::optional<engine::Vec2> Carousel<TData>::SwapForward() {
    const int count = static_cast<int>(_data.size());
    const bool looped = Looped();
    if (_items.empty() || count == 0)
        return std::nullopt;
    const int a = IndexOf(_items.back()->Data());
    if (!looped && a >= count - 1) {
        if (swapUpdate)
            swapUpdate();
        if (swapEnd)
            swapEnd();
        return std::nullopt;
    }
    auto takeEnd = _items.begin();
    for (int i = 0; i < _rowMultiplier && takeEnd != _items.end(); ++i)
        ++takeEnd;
    _taken.splice(_taken.end(), _items, _items.begin(), takeEnd);
    for (auto& item : _taken)
        item->Clear();
    const engine::Vec2 swapSize = SizeOf(*_taken.front());
    int j = 0;
    while (!_taken.empty()) {
        Item& item = *_taken.front();
        PlaceLast(item);
        if (looped || a + j < count - 1) {
            item.Init(_data[static_cast<std::size_t>(GetIndex(a + j + 1))]);
            _items.splice(_items.end(), _taken, _taken.begin());
        } else {
            SetItemActive(item, false);
            _extraItems.splice(_extraItems.begin(), _taken, _taken.begin());
        }
        ++j;
    }
    if (swapUpdate)
        swapUpdate();
    return swapSize + engine::Vec2{_spacing, _spacing};
}

template <class TData>
std::optional<engine::Vec2> Carousel<TData>::SwapBackwardCore(std::pair<float, float>* heights) {
    const int count = static_cast<int>(_data.size());
    const bool looped = Looped();
    if (_items.empty() || count == 0)
        return std::nullopt;
    const int a = IndexOf(_items.front()->Data());
    if (!(a > 0 || looped)) {
        if (swapUpdate)
            swapUpdate();
        return std::nullopt;
    }
    float takenHeight = 0;
    for (int i = 0; i < _rowMultiplier; ++i) {
        if (!_extraItems.empty()) {
            _taken.splice(_taken.end(), _extraItems, _extraItems.begin());
        } else if (!_items.empty()) {
            Item& tail = *_items.back();
            if (auto* rect = tail.Rect())
                takenHeight = engine::ui::GetMinSize(*rect, 1);
            tail.Clear();
            _taken.splice(_taken.end(), _items, std::prev(_items.end()));
        }
    }
    if (_taken.empty())
        return std::nullopt;
    engine::Vec2 swapSize = SizeOf(*_taken.front());
    float readdedHeight = 0;
    int j = 0;
    while (!_taken.empty()) {
        Item& item = *_taken.front();
        PlaceFirst(item);
        if (a - j > 0 || looped) {
            SetItemActive(item, true);
            item.Init(_data[static_cast<std::size_t>(GetIndex(a - j - 1))]);
            if (j == 0)
                swapSize = SizeOf(item);
            if (auto* rect = item.Rect())
                readdedHeight = engine::ui::GetMinSize(*rect, 1);
            _items.splice(_items.begin(), _taken, _taken.begin());
        } else {
            // A grid row near the start of a plain list: the items without data wait as hidden spares.
            SetItemActive(item, false);
            _extraItems.splice(_extraItems.begin(), _taken, _taken.begin());
        }
        ++j;
    }
    if (heights)
        *heights = {takenHeight, readdedHeight};
    if (swapUpdate)
        swapUpdate();
    return swapSize + engine::Vec2{_spacing, _spacing};
}

template <class TData>
std::optional<int> Carousel<TData>::GetFirstIndex() const {
    if (_items.empty())
        return std::nullopt;
    return IndexOf(_items.front()->Data());
}

template <class TData>
std::optional<int> Carousel<TData>::CenteredIndex() const {
    auto* horizontal = dynamic_cast<Carousels::CarouselHorizontalScroller*>(_scroller.Get());
    engine::ui::RectTransform* centred = horizontal ? horizontal->CenteredChild() : nullptr;
    for (const auto& item : _items)
        if (centred && item->Rect() == centred)
            return IndexOf(item->Data());
    return std::nullopt;
}

template <class TData>
void Carousel<TData>::ReplaceData(const TData& oldData, const TData& newData) {
    const int index = IndexOf(oldData);
    if (index >= 0)
        _data[static_cast<std::size_t>(index)] = newData;
    if (Item* item = FindItem(oldData)) {
        item->Clear();
        item->Init(newData);
    }
}

template <class TData>
engine::ui::RectTransform* Carousel<TData>::ScrollTo(const TData& data, std::function<void()> cb) {
    auto* scroller = _scroller.Get();
    if (!scroller)
        return nullptr;
    if (Item* item = FindItem(data)) {
        if (auto* rect = item->Rect())
            scroller->ScrollTo(*rect, std::move(cb));
        return item->Rect();
    }
    const int index = IndexOf(data);
    if (index < 0)
        return nullptr;
    ClearItems();
    InitItems(index, std::move(cb), false);
    Item* item = FindItem(data);
    return item ? item->Rect() : nullptr;
}

template <class TData>
void Carousel<TData>::UpdateCurrentItems() {
    for (auto& item : _items) {
        const TData data = item->Data();
        item->Clear();
        item->Init(data);
    }
}

template <class TData>
void Carousel<TData>::UpdateItem(const TData& data) {
    if (Item* item = FindItem(data)) {
        const TData copy = item->Data();
        item->Clear();
        item->Init(copy);
    }
}

template <class TData>
void Carousel<TData>::Clear() {
    if (auto* scroller = _scroller.Get())
        scroller->SetSwapHandlers({}, {});
    ClearItems();
}

template <class TData>
void Carousel<TData>::ClearItems() {
    if (auto* scroller = _scroller.Get())
        scroller->Clear();
    for (auto& item : _items)
        item->Dispose();
    _items.clear();
    _extraItems.clear();
    _taken.clear();
}

}  // namespace Orvel::Gui
