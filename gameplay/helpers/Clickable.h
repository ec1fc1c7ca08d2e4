#pragma once
// Turns a UI pointer click on its object into the command OnClick.
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "reactive/Command.h"

namespace Orvel::HyperCasualTemplate::Components {

class Clickable : public engine::Component, public engine::ui::IPointerClickHandler {
    ENGINE_TYPE(Clickable, engine::Component, engine::ui::IPointerClickHandler)

public:
    rx::Command<> OnClick;

    void OnPointerClick(engine::ui::PointerEventData&) override { OnClick.Execute(); }
};

}  // namespace Orvel::HyperCasualTemplate::Components
