#pragma once
// ChatCarousel<TData>: a Carousel for a message history that grows at index 0 (the newest message), shown
// by a CarouselChatScroller and initialised reversed, so index 0 sits at the bottom. A backward swap keeps
// the view still when the recycled message and the new one differ in height.
#include "gui/carousel/Carousel.h"

namespace Orvel::Gui {

template <class TData>
class ChatCarousel : public Carousel<TData> {
    using Base = Carousel<TData>;

public:
    // How much longer than the view the items must be before a new message stops adding an item.
    float _extraItemWidth = 400;

    using Base::Base;

    // Puts `message` at index 0. While the items do not reach past the view by _extraItemWidth a new item
    // shows it; otherwise the shown items keep their indices (so a reader scrolled up stays put) unless
    // the history has scrolled away from the newest messages.
    void InsertNewMessage(const TData& message) {
        const float size = Base::CalcSize();
        Base::_data.insert(Base::_data.begin(), message);
        if (Base::_containerSize < size - _extraItemWidth) {
            if (Base::_items.empty())
                return;
            if (static_cast<int>(Base::_items.size()) < Base::IndexOf(Base::_items.back()->Data()))
                return;
            int d = Base::IndexOf(Base::_items.front()->Data());
            for (auto& item : Base::_items) {
                item->Clear();
                item->Init(Base::_data[static_cast<std::size_t>(Base::GetIndex(d - 1))]);
                ++d;
            }
            return;
        }
        Base::InitItems(0, {}, true);
    }
    // Replaces the first element equal to `oldData` and re-initialises the item showing it.
    void UpdateData(const TData& oldData, const TData& newData) {
        const int index = Base::IndexOf(oldData);
        if (index < 0)
            return;
        Base::_data[static_cast<std::size_t>(index)] = newData;
        if (auto* item = Base::FindItem(oldData)) {
            item->Clear();
            item->Init(newData);
        }
    }
    // A new history without touching the items.
    void UpdateDataHistory(const std::vector<TData>& data) { Base::_data = data; }
    std::optional<TData> GetFirstVisibleElement() const {
        if (Base::_items.empty())
            return std::nullopt;
        return Base::_items.front()->Data();
    }
    void SkipItem() { Base::SwapForward(); }

    std::optional<engine::Vec2> SwapBackward() override {
        std::pair<float, float> heights{};
        const auto size = Base::SwapBackwardCore(&heights);
        if (size) {
            if (auto* scroller = Base::Scroller())
                if (auto* content = scroller->Content()) {
                    engine::Vec2 p = content->AnchoredPosition();
                    p.y += heights.first - heights.second;
                    content->SetAnchoredPosition(p);
                }
        }
        return size;
    }
};

}  // namespace Orvel::Gui
