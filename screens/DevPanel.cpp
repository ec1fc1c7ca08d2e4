/*
 * Connects the developer panel's buttons to the game, player data and quality contracts. Init
 * waits for each contract in turn, and only then binds the buttons, so the handlers can use the
 * stored pointers without checking them. The hotkey component at the end asks the GUI manager to
 * show the panel.
 */
#include "screens/DevPanel.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "core/SaturatingSum.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "graphics/CQM.h"
#include "graphics/IQualityManager.h"
#include "graphics/Quality.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "reactive/Awaitables.h"

namespace Orvel::HyperCasualTemplate::Screens {

using Orvel::GameGraphics::Quality;

rx::Task<> DevPanel::Init() {
    co_await GuiController::Init();
    _game = co_await AwaitContract<Managers::CGame>(App::Common());
    _data = co_await AwaitContract<Managers::CData>(App::Common());
    _config = co_await AwaitContract<Managers::CConfig>(App::Common());
    _qm = co_await AwaitContract<Orvel::GameGraphics::CQM>(Tarnwick::Common::Modules::Modules::All());
    co_await rx::NextFrames(1);
    // The panel may have been disabled during the awaits above; it then stops before any button is
    // bound.
    if (!IsActiveAndEnabled())
        co_return;
    // Prefers the panel's own canvas and falls back to one on the same object; with neither, the
    // shader channels are left alone.
    if (auto* canvas = OwnCanvas() ? OwnCanvas() : GetComponent<engine::ui::Canvas>())
        canvas->SetAdditionalShaderChannels(kShaderChannels);

    Bind(closeButton.Get(), [this] { Close(); });
    Bind(previousLevelButton.Get(), [this] {
        // The number is stored before the restart is executed, so the restart can already read the
        // new level.
        _data->CurrentLevelNumber.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
            _data->CurrentLevelNumber.Value(), -1, "[DevPanel] CurrentLevelNumber", 0,
            Managers::MData::kMaxLevelNumber));
        _game->RestartLevel.Execute(true);
    });
    Bind(nextLevelButton.Get(), [this] {
        _data->CurrentLevelNumber.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
            _data->CurrentLevelNumber.Value(), 1, "[DevPanel] CurrentLevelNumber", 0,
            Managers::MData::kMaxLevelNumber));
        _game->RestartLevel.Execute(true);
        // Only the forward step also executes ChangeLevelBG; the step back just restarts.
        _game->ChangeLevelBG.Execute();
    });
    Bind(addMoneyButton.Get(), [this] {
        _data->Money.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(_data->Money.Value(), kMoneyStep,
                                                                      "[DevPanel] Money", 0));
    });
    Bind(resetButton.Get(), [this] {
        // The reset has to be executed before the quit is requested.
        _data->ResetData.Execute();
        GetRuntime().Quit();
    });
    Bind(qualityButton.Get(), [this] {
        if (auto* qm = _qm->QualityManager.Value().Get()) {
            // Steps through the values 0 to 3 and wraps: 2 gives 3, and 3 gives (3 + 1) % 4 = 0. A
            // fifth quality level would need the 4 changed.
            const int next = (static_cast<int>(qm->GetQuality()) + 1) % 4;
            qm->SetQuality(static_cast<Quality>(next));
        }
        ShowQuality();
    });
    ShowQuality();
}

void DevPanel::Bind(engine::ui::Button* button, std::function<void()> action) {
    // A button that was not authored is skipped. The subscription goes into ButtonBindings(), and
    // the lambda owns its copy of the action.
    if (button)
        ButtonBindings().Add(
            button->OnClick().Subscribe([action = std::move(action)](rx::Unit) { action(); }));
}

void DevPanel::ShowQuality() {
    auto* text = qualityText.Get();
    // The manager is looked up on each call because the property may hold none; the label then
    // keeps its previous text.
    auto* qm = _qm->QualityManager.Value().Get();
    if (text && qm)
        text->SetText(Orvel::GameGraphics::QualityName(qm->GetQuality()));
}

void DevPanel::DescribeFields(engine::FieldTable<DevPanel>& f) {
    f.Base<GuiController>()
        .Field("closeButton", &DevPanel::closeButton)
        .Field("previousLevelButton", &DevPanel::previousLevelButton)
        .Field("nextLevelButton", &DevPanel::nextLevelButton)
        .Field("addMoneyButton", &DevPanel::addMoneyButton)
        .Field("resetButton", &DevPanel::resetButton)
        .Field("qualityButton", &DevPanel::qualityButton)
        .Field("qualityText", &DevPanel::qualityText);
}

void DevPanelHotkey::Update() {
    if (!GetRuntime().Input().GetKeyDown(engine::Key::F2))
        return;
    auto gui = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
    Orvel::Gui::IGuiManager* manager = gui ? gui->GuiManager.Value().Get() : nullptr;
    // The TryGet check keeps a second F2 press from showing another panel while one exists.
    if (manager && !manager->TryGet<DevPanel>())
        manager->Show<DevPanel>(Orvel::Gui::DisplayMode::Dialog);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
