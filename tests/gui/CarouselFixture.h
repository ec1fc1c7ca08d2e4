/*
 * Builds the scene that the carousel and wheel tests run in and gives them helpers to drive and
 * inspect it. SetUp makes the canvas, MakeScroller hangs the view, content and scroller under it,
 * and a test then constructs its carousel over that scroller with a BoxFactory. Drag feeds pointer
 * input, one frame per event. Shown and SiblingOrder read the result from two sides, the
 * carousel's item list and the scene tree, so that a test can compare them.
 */
#pragma once
// A headless 1080x1920 screen with one overlay canvas and a scroll view in its middle: a 500 x 300 view
// (an image, so pointer events find it) holding a content rectangle with a layout group and a size fitter.
// Items are plain rectangles made by BoxFactory; each remembers the number it shows.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "gui/carousel/Carousel.h"
#include "gui/carousel/ChatCarousel.h"

namespace guitest {

using namespace engine;
using namespace engine::ui;
using namespace Orvel::Gui;
using namespace Orvel::Gui::Carousels;

// Init and SetData both just store the number, and Clear leaves it in place, so an item taken out
// of use still reports the last number it showed. It reads -1 until the first one comes.
class BoxItem final : public ICarouselItem<int> {
public:
    explicit BoxItem(RectTransform& rect) : _rect(&rect) {}
    const int& Data() const override { return _data; }
    void SetData(const int& data) override { _data = data; }
    RectTransform* Rect() const override { return _rect.Get(); }
    void Init(const int& data) override { _data = data; }
    void Clear() override {}

private:
    Handle<RectTransform> _rect;
    int _data = -1;
};

// Keeps a reference to the runtime, which has to outlive the factory. The fixture owns the runtime
// as a base-class member, so carousels held by a derived fixture are destroyed first.
class BoxFactory final : public ICarouselFactory<int> {
public:
    BoxFactory(Runtime& rt, Vec2 size) : _rt(rt), _size(size) {}
    std::unique_ptr<ICarouselItem<int>> Create(RectTransform& parent) override {
        // The counter goes up after its value is used: the first object is Item0 and created is
        // then 1, which lets a test check that swaps make no new items.
        SceneObject& o =
            _rt.CreateObject<RectTransform>("Item" + std::to_string(created++), &parent.GetObject());
        RectOf(o)->SetSizeDelta(_size);
        return std::make_unique<BoxItem>(*RectOf(o));
    }
    int created = 0;

private:
    Runtime& _rt;
    Vec2 _size;
};

inline HeadlessOptions CarouselOptions(std::ostream* out) {
    HeadlessOptions o;
    o.screen = ScreenSettings::Make(1080, 1920, 420);
    o.logOutput = out;
    o.diagnosticsOutput = out;
    return o;
}

class CarouselFixture : public ::testing::Test {
protected:
    // Must stay declared before rt: members are initialised in this order and destroyed in
    // reverse, so the stream outlives the runtime that holds its address.
    std::ostringstream out;
    HeadlessRuntime rt{CarouselOptions(&out)};
    SceneObject* canvas = nullptr;
    SceneObject* view = nullptr;
    RectTransform* content = nullptr;
    // Half of 1080 x 1920. The view around it covers x 290 to 790 and y 810 to 1110.
    static constexpr Vec2 kViewCentre{540, 960};

    void SetUp() override {
        canvas = &rt.CreateObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }

    // The view and its content; `looped` before the scroller's set-up.
    template <class TScroller>
    TScroller& MakeScroller(bool grid = false, bool looped = false, RectOffset padding = {}) {
        view = &rt.CreateObject<RectTransform>("View", canvas);
        RectOf(*view)->SetSizeDelta({500, 300});
        view->AddComponent<Image>();
        auto& scroller = view->AddComponent<TScroller>();
        scroller._looped = looped;
        SceneObject& c = rt.CreateObject<RectTransform>("Content", view);
        const bool horizontal = std::is_base_of_v<CarouselHorizontalScroller, TScroller>;
        if (grid) {
            auto& g = c.AddComponent<GridLayoutGroup>();
            g.SetPadding(padding);
        } else if (horizontal) {
            auto& g = c.AddComponent<HorizontalLayoutGroup>();
            // With both settings off the group only places the boxes. They keep the size
            // BoxFactory gave them and share out no spare room, which the expected positions count
            // on.
            g.SetControlChildSize(false, false);
            g.SetChildForceExpand(false, false);
            g.SetPadding(padding);
        } else {
            auto& g = c.AddComponent<VerticalLayoutGroup>();
            g.SetControlChildSize(false, false);
            g.SetChildForceExpand(false, false);
            g.SetPadding(padding);
        }
        auto& fitter = c.AddComponent<ContentSizeFitter>();
        if (horizontal)
            fitter.SetHorizontalFit(FitMode::PreferredSize);
        else
            fitter.SetVerticalFit(FitMode::PreferredSize);
        content = RectOf(c);
        scroller.SetContent(content);
        return scroller;
    }

    void Drag(Vec2 from, std::initializer_list<Vec2> through, bool release = true) {
        rt.InjectPointer({PointerPhase::Down, 0, from, {}});
        rt.Step();
        for (Vec2 p : through) {
            rt.InjectPointer({PointerPhase::Move, 0, p, {}});
            rt.Step();
        }
        if (release) {
            // Released at the last point, so the release adds no travel. This needs at least one
            // point, as an empty list has no last element.
            rt.InjectPointer({PointerPhase::Up, 0, *(through.end() - 1), {}});
            rt.Step();
        }
    }
    // The left edge of the item showing `data`, in screen pixels (NaN when none shows it).
    template <class TCarousel>
    float ScreenLeftOf(const TCarousel& carousel, int data) const {
        // Corner 0 is the lower left one. The NaN for a missing item makes an EXPECT_NEAR on it
        // fail.
        for (const auto& item : carousel.Items())
            if (item->Data() == data)
                return item->Rect()->WorldCorners()[0].x;
        return std::nanf("");
    }
    template <class TCarousel>
    static std::vector<int> Shown(const TCarousel& carousel) {
        std::vector<int> shown;
        for (const auto& item : carousel.Items())
            shown.push_back(item->Data());
        return shown;
    }
    // The data of the content's children in sibling order (inactive spares left out).
    template <class TCarousel>
    std::vector<int> SiblingOrder(const TCarousel& carousel) const {
        std::vector<int> order;
        for (std::size_t i = 0; i < content->GetObject().ChildCount(); ++i) {
            SceneObject& child = content->GetObject().Child(i);
            for (const auto& item : carousel.Items())
                if (item->Rect() && &item->Rect()->GetObject() == &child)
                    order.push_back(item->Data());
        }
        return order;
    }
    // Range(3) is {0, 1, 2}: each element equals its index, so the numbers a carousel shows can be
    // read as indices.
    static std::vector<int> Range(int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i)
            v.push_back(i);
        return v;
    }
};

}  // namespace guitest
