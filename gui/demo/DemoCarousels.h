#pragma once
// The GUI demo's scroll views, built in code under their own object: a vertical list carousel of many items
// (a few recycled rows; a count label shows which are on screen) and the wheel control (a marker runs
// along a track with its value; a short swipe steps to the next of eight notches, where the magnet settles).
//
// The UI has no masking, so each frame the list turns off the graphics of rows outside its view.
#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/Text.h"
#include "gui/carousel/Carousel.h"
#include "gui/carousel/CustomHorizontalScroller.h"
#include "reactive/Disposable.h"

namespace Orvel::Gui::Demo {

class DemoCarousels : public engine::Component {
    ENGINE_TYPE(DemoCarousels, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    int _itemCount = 200;
    engine::Vec2 _listPosition{0, 80};
    engine::Vec2 _listSize{760, 860};
    engine::Vec2 _wheelPosition{0, -560};

    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;

    Carousel<int>* List() const { return _list.get(); }
    Carousels::CarouselVerticalScroller* ListScroller() const { return _listScroller.Get(); }
    CustomHorizontalScroller* Wheel() const { return _wheel.Get(); }

    static void DescribeFields(engine::FieldTable<DemoCarousels>& f);

private:
    void BuildList();
    void BuildWheel();

    engine::Handle<Carousels::CarouselVerticalScroller> _listScroller;
    std::unique_ptr<Carousel<int>> _list;
    engine::Handle<CustomHorizontalScroller> _wheel;
    engine::Handle<engine::ui::RectTransform> _marker;
    engine::Handle<engine::ui::Text> _wheelLabel;
    float _shownValue = -1;
    rx::Disposable _wheelSteps;
};

}  // namespace Orvel::Gui::Demo
