/*
 * Opens the rate-us dialog through one method, RateUs, reached either by the contract's command or
 * by CheckForRateUs when the level number changes. Setup waits for data, configuration and GUI
 * before subscribing, so both paths find their contracts filled.
 */
#include "managers/MRateUs.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "reactive/Awaitables.h"

namespace Orvel::HyperCasualTemplate::Managers {

using Orvel::Utils::OrvelLog;

void MRateUs::OnEnabled() {
    // OnDisabled leaves the old source cancelled, so each enable needs a fresh one; otherwise the
    // new set-up would start with a cancelled token.
    _setup = rx::CancellationSource{};
    Setup().CancelWith(_setup.Token()).BindTo(Lifetime()).Forget("MRateUs.OnEnable");
}

void MRateUs::OnDisabled() {
    _setup.Cancel();
    _lifetimeDisposables.Clear();
}

rx::Task<> MRateUs::Setup() {
    _contract = Tarnwick::Common::Extensions::Get<CRateUs>(this, "");
    _data = co_await AwaitContract<CData>(App::Common());
    _config = co_await AwaitContract<CConfig>(App::Common());
    _guiManager = co_await AwaitContract<Orvel::Gui::CGUI>(Tarnwick::Common::Modules::Modules::All());
    _lifetimeDisposables.Add(_contract->RateUs.Subscribe([this](rx::Unit) { RateUs(); }));
    _lifetimeDisposables.Add(
        _data->CurrentLevelNumber.Skip(1).Subscribe([this](int level) { CheckForRateUs(level); }));
    // Registered last, so code that waits for CRateUs finds its command already bound.
    _lifetimeDisposables.Add(App::Common().Register(_contract));
}

void MRateUs::RateUs() {
    const engine::ComponentType* type = GetRuntime().Holder<engine::ComponentTypes>()->Find(kDialogTypeName);
    if (!type) {
        OrvelLog::LogError(std::string("[MRateUs] no dialog type \"") + kDialogTypeName + "\" is registered",
                           this);
        return;
    }
    Orvel::Gui::IGuiManager* gui = _guiManager ? _guiManager->GuiManager.Value().Get() : nullptr;
    if (!gui) {
        OrvelLog::LogError("[MRateUs] the GUI manager is gone; cannot show the rate-us dialog", this);
        return;
    }
    gui->ShowFull(*type->type, Orvel::Gui::DisplayMode::DialogHideScreen, {});
}

void MRateUs::CheckForRateUs(int level) {
    const int frequency = _config->Core().rateUsFrequency;
    // Zero must be caught before the remainder below, which would divide by it. Level 0 is
    // excluded because 0 % frequency is 0 and would open the dialog.
    if (frequency == 0 || level < 1)
        return;
    // With frequency 3, levels 3 and 6 open the dialog and level 4 does not. With -1 the remainder
    // is 0 at each level.
    if (level % frequency == 0)
        RateUs();
}

}  // namespace Orvel::HyperCasualTemplate::Managers
