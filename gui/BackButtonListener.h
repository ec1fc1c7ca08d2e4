#pragma once
// Turns the device back button (the escape key, which the platform reports for it) into OnBackButton, once
// per frame in which it went down. With DisableProcessing set, presses are ignored entirely (not queued).
#include "core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::Gui {

class BackButtonListener : public engine::Component {
    ENGINE_TYPE(BackButtonListener, engine::Component)

public:
    Orvel::Common::CallbackList<> OnBackButton;
    bool DisableProcessing = false;

    void Update() override;

    static void DescribeFields(engine::FieldTable<BackButtonListener>&) {}
};

}  // namespace Orvel::Gui
