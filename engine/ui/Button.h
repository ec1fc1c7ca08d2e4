#pragma once
// A button: a pressable element that raises OnClick when tapped.
// A click calls the authored event wiring first ("onClick": [{object, component, action}], see
// engine/content/EventBinding.h), then the code subscribers of OnClick().
//
// It reacts only while IsInteractable(): its own flag and every canvas group above it; a disabled button
// component hears nothing at all (the event system skips it). Look: a tint multiplier on its target graphic
// (the Graphic of its object unless set), separate from the graphic's colour, so code that sets colours is
// never overwritten. The tint is refreshed after each layout pass and on every state change.
//
// Subclasses override the pointer handlers and call the base for the ordinary handling, e.g.
//   void OnPointerDown(PointerEventData& e) override { Button::OnPointerDown(e); Scale(0.95f); }
#include "engine/content/EventBinding.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "reactive/Command.h"

namespace engine::ui {

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1;
    static void DescribeFields(FieldTable<ColorBlock>& f) {
        f.Field("normal", &ColorBlock::normal)
            .Field("highlighted", &ColorBlock::highlighted)
            .Field("pressed", &ColorBlock::pressed)
            .Field("disabled", &ColorBlock::disabled)
            .Field("multiplier", &ColorBlock::multiplier);
    }
};

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public ILayoutFinishedHandler {
    ENGINE_TYPE(Button, Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
                IPointerEnterHandler, IPointerExitHandler, ILayoutFinishedHandler)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnLayoutFinished() override { RefreshTint(); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Its own flag, enabled and active, and every canvas group above it interactable.
    virtual bool IsInteractable() const;
    // Raises OnClick when interactable (what a tap does; code may call it too).
    virtual void Press();
    rx::Command<>& OnClick() { return _onClick; }
    // The authored click wiring (content field "onClick").
    EventBinding& OnClickBinding() { return _onClickBinding; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _target = Handle<Graphic>(g); }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }
    SelectionState CurrentState() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    static void DescribeFields(FieldTable<Button>& f);

protected:
    void RefreshTint();

private:
    bool _interactable = true;
    ColorBlock _colors;
    Handle<Graphic> _target;
    bool _pointerDown = false;
    bool _pointerInside = false;
    rx::Command<> _onClick;
    EventBinding _onClickBinding;
};

}  // namespace engine::ui
