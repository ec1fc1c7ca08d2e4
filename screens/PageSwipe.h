#pragma once
// Horizontal swipes over a paged view: the object it sits on (with a graphic that takes touches) reports
// each drag step and the release, in screen pixels. A drag that starts on a child (a button of a page)
// reaches it too, as the engine hands drags to the nearest drag handler up the hierarchy, and that child is
// then not clicked.
//
// It is the paging seam of the skins screen: the screen moves its pages with the drag and decides on the
// release whether the swipe flicked to the neighbouring page.
#include <functional>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/EventHandlers.h"

namespace Orvel::HyperCasualTemplate::Screens {

class PageSwipe final : public engine::Component,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
    ENGINE_TYPE(PageSwipe, engine::Component, engine::ui::IBeginDragHandler, engine::ui::IDragHandler,
                engine::ui::IEndDragHandler)

public:
    // dx: horizontal pixels since the previous step.
    std::function<void(float dx)> onDrag;
    // total: horizontal pixels from the press to the release.
    std::function<void(float total)> onRelease;

    void OnBeginDrag(engine::ui::PointerEventData& e) override { _start = e.pressPosition.x; }
    void OnDrag(engine::ui::PointerEventData& e) override {
        if (onDrag)
            onDrag(e.delta.x);
    }
    void OnEndDrag(engine::ui::PointerEventData& e) override {
        if (onRelease)
            onRelease(e.position.x - _start);
    }
    void OnDisabled() override {
        onDrag = nullptr;
        onRelease = nullptr;
    }

    static void DescribeFields(engine::FieldTable<PageSwipe>&) {}

private:
    float _start = 0;
};

}  // namespace Orvel::HyperCasualTemplate::Screens
