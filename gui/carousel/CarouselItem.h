#pragma once
// What a Carousel shows its data through: an item view (usually one UI object made by the factory) that
// the carousel re-initialises with other data as it recycles it.
#include <memory>

#include "engine/ui/RectTransform.h"

namespace Orvel::Gui {

template <class TData>
class ICarouselItem {
public:
    virtual ~ICarouselItem() = default;
    // The data last given to Init.
    virtual const TData& Data() const = 0;
    virtual void SetData(const TData& data) = 0;
    // The item's rectangle under the scroller's content; null once its object is gone.
    virtual engine::ui::RectTransform* Rect() const = 0;
    // Shows `data` (and makes Data() return it).
    virtual void Init(const TData& data) = 0;
    // Forgets what it showed (before being re-initialised or set aside).
    virtual void Clear() = 0;
    // The carousel is done with the item (its object is already going).
    virtual void Dispose() {}
};

template <class TData>
class ICarouselFactory {
public:
    virtual ~ICarouselFactory() = default;
    // A new item whose object is a child of `parent` (the scroller's content).
    virtual std::unique_ptr<ICarouselItem<TData>> Create(engine::ui::RectTransform& parent) = 0;
};

}  // namespace Orvel::Gui
