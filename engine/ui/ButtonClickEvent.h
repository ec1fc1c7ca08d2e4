#pragma once
// Content wiring for a button's click: put it next to a Button and list what the click calls,
//   {"type": "ButtonClickEvent", "onClick": [{"object": "", "component": "Modal", "action": "OnClicked"}]}
// While enabled it listens to the Button of its object and invokes the binding on every click.
#include "engine/content/EventBinding.h"
#include "engine/core/Component.h"
#include "reactive/Disposable.h"

namespace engine::ui {

class ButtonClickEvent : public Component {
    ENGINE_TYPE(ButtonClickEvent, Component)

public:
    EventBinding onClick;

    void OnEnabled() override;
    void OnDisabled() override { _subscription.Dispose(); }

    static void DescribeFields(FieldTable<ButtonClickEvent>& f) {
        f.Field("onClick", &ButtonClickEvent::onClick);
    }

private:
    rx::Disposable _subscription;
};

}  // namespace engine::ui
