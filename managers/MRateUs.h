#pragma once
// The rate-us manager: opens RateUsScreen (display mode DialogHideScreen) on demand through CRateUs.RateUs
// and by itself when the player's level number changes to a positive multiple of CoreConfig.rateUsFrequency
// (0 never, -1 at every level). The value the level number replays at subscription is skipped, so the
// stored level never opens the dialog at start-up.
//
// Set-up (when enabled): obtain CRateUs; await CData, CConfig (App::Common) and CGUI (Modules::All); bind
// the command; follow the level number; register CRateUs. Everything goes into one bag that is cleared when
// the component is disabled, which withdraws the contract; a set-up still waiting is cancelled then.
//
// The dialog is shown by its registered type name, so the manager does not depend on the screens' code.
#include <memory>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "managers/CRateUs.h"
#include "reactive/Cancellation.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::Gui {
class CGUI;
}

namespace Orvel::HyperCasualTemplate::Managers {

class CData;
class CConfig;

class MRateUs : public engine::Component {
    ENGINE_TYPE(MRateUs, engine::Component)

public:
    static constexpr const char* kDialogTypeName = "RateUsScreen";

    void OnEnabled() override;
    void OnDisabled() override;

    void RateUs();
    void CheckForRateUs(int level);

    static void DescribeFields(engine::FieldTable<MRateUs>&) {}

private:
    rx::Task<> Setup();

    std::shared_ptr<CRateUs> _contract;
    std::shared_ptr<CData> _data;
    std::shared_ptr<CConfig> _config;
    std::shared_ptr<Orvel::Gui::CGUI> _guiManager;
    rx::SubscriptionBag _lifetimeDisposables;
    rx::CancellationSource _setup;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
