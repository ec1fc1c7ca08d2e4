/*
 * Passes pointer events on to the manager set through SetInput, as bare screen positions plus the
 * movement for a drag.
 */
#include "input/InputImageReceiver.h"

#include "input/MInput.h"

namespace Tarnwick::Common::Modules::Input {

void InputImageReceiver::DescribeFields(engine::FieldTable<InputImageReceiver>& f) {
    f.Field("_input", &InputImageReceiver::_input);
}

void InputImageReceiver::SetInput(MInput* input) {
    _input = engine::Handle<MInput>(input);
}

MInput* InputImageReceiver::Input() const {
    return _input.Get();
}

void InputImageReceiver::OnPointerDown(engine::ui::PointerEventData& e) {
    // The handle is resolved on every event rather than kept as a pointer, so a manager destroyed
    // in between is not called.
    if (MInput* input = _input.Get())
        input->OnPointerDown(e.position);
}

void InputImageReceiver::OnPointerUp(engine::ui::PointerEventData& e) {
    if (MInput* input = _input.Get())
        input->OnPointerUp(e.position);
}

void InputImageReceiver::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (MInput* input = _input.Get())
        input->OnBeginDrag(e.position);
}

void InputImageReceiver::OnDrag(engine::ui::PointerEventData& e) {
    // The one callback that also hands over delta, from which the manager sets the swipe
    // direction.
    if (MInput* input = _input.Get())
        input->OnDrag(e.position, e.delta);
}

void InputImageReceiver::OnEndDrag(engine::ui::PointerEventData& e) {
    if (MInput* input = _input.Get())
        input->OnEndDrag(e.position);
}

}  // namespace Tarnwick::Common::Modules::Input
