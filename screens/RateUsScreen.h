#pragma once
// The rate-us dialog: the back button closes it; the rate button opens the store page (_storePageLink,
// authored) in the system's browser or store app and closes it. Both play the click sound first.
#include <memory>
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/ui/Button.h"
#include "gui/GuiController.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CSound;
}

namespace Orvel::HyperCasualTemplate::Screens {

class RateUsScreen : public Orvel::Gui::GuiController {
    ENGINE_TYPE(RateUsScreen, Orvel::Gui::GuiController)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Button> backButton;
    engine::Handle<engine::ui::Button> rateUsButton;
    std::string _storePageLink;

    static void DescribeFields(engine::FieldTable<RateUsScreen>& f);

protected:
    rx::Task<> Init() override;

private:
    std::shared_ptr<Managers::CSound> _sound;
};

}  // namespace Orvel::HyperCasualTemplate::Screens
