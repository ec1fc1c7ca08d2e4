/*
 * Binds the dialog's two buttons once the sound manager has arrived; both handlers end in Close,
 * and their subscriptions live in the button bag.
 */
#include "screens/RateUsScreen.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "managers/MSound.h"
#include "screens/ExternalLinks.h"

namespace Orvel::HyperCasualTemplate::Screens {

rx::Task<> RateUsScreen::Init() {
    co_await GuiController::Init();
    _sound = co_await AwaitContract<Managers::CSound>(App::Common());
    // Closed during the await: bindings added now would land in a bag that has already been
    // cleared.
    if (!IsActiveAndEnabled())
        co_return;
    if (auto* back = backButton.Get()) {
        ButtonBindings().Add(back->OnClick().Subscribe([this](rx::Unit) {
            _sound->PlaySound.Execute(Managers::SoundType::ButtonClick);
            Close();
        }));
    }
    if (auto* rate = rateUsButton.Get()) {
        ButtonBindings().Add(rate->OnClick().Subscribe([this](rx::Unit) {
            _sound->PlaySound.Execute(Managers::SoundType::ButtonClick);
            // The link is read from the field at the click, and opened before the dialog closes.
            ExternalLinks::Of(GetRuntime()).Open(_storePageLink);
            Close();
        }));
    }
}

void RateUsScreen::DescribeFields(engine::FieldTable<RateUsScreen>& f) {
    f.Base<GuiController>()
        .Field("backButton", &RateUsScreen::backButton)
        .Field("rateUsButton", &RateUsScreen::rateUsButton)
        .Field("_storePageLink", &RateUsScreen::_storePageLink);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
