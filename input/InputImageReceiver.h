#pragma once
// Sits on the input area's image object and hands the UI event system's pointer callbacks (down, up, begin
// drag, drag, end drag) to the input manager that added it. The image's raycast target makes the object the
// hit element; this component makes it the handler of those five callbacks. Without a live manager the
// callbacks are dropped.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/EventHandlers.h"

namespace Tarnwick::Common::Modules::Input {

class MInput;

class InputImageReceiver final : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler,
                                 public engine::ui::IBeginDragHandler,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IEndDragHandler {
    ENGINE_TYPE(InputImageReceiver, engine::Component, engine::ui::IPointerDownHandler,
                engine::ui::IPointerUpHandler, engine::ui::IBeginDragHandler, engine::ui::IDragHandler,
                engine::ui::IEndDragHandler)

public:
    void SetInput(MInput* input);
    MInput* Input() const;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    static void DescribeFields(engine::FieldTable<InputImageReceiver>& f);

private:
    engine::Handle<MInput> _input;
};

}  // namespace Tarnwick::Common::Modules::Input
