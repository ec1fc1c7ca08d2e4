/*
 * Drives the demo scene and its dialog. GuiDemo settles the quality level, then asks the GUI
 * manager for a screen, a dialog and a toast; DemoDialog switches between two page objects and
 * posts a hint. RegisterGuiDemoTypes makes the component types known to the engine, along with the
 * dialog's actions.
 */
#include "gui/demo/GuiDemo.h"

#include "core/OrvelLog.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"
#include "gui/demo/DemoCarousels.h"

namespace Orvel::Gui::Demo {

rx::Task<> DemoDialog::Init() {
    if (auto* tabs = _tabs.Get())
        tabs->Init(0);
    co_return;
}

// Page 0 or 1 activates one object and deactivates the other. The number is stored even when a
// page handle is empty, so ShownPage reports the last request.
void DemoDialog::ShowPage(int page) {
    _shownPage = page;
    if (auto* first = _firstPage.Get())
        first->SetActive(page == 0);
    if (auto* second = _secondPage.Get())
        second->SetActive(page == 1);
}

void DemoDialog::ShowHint() {
    if (auto* manager = Manager())
        manager->ShowAlert("Tap to close the dialog");
}

void DemoDialog::DescribeFields(engine::FieldTable<DemoDialog>& f) {
    f.Base<GuiController>()
        .Field("_tabs", &DemoDialog::_tabs)
        .Field("_firstPage", &DemoDialog::_firstPage)
        .Field("_secondPage", &DemoDialog::_secondPage)
        .Field("_closeButton", &DemoDialog::_closeButton);
}

void GuiDemo::SelectQuality() {
    auto& quality = engine::DeviceServices::Of(GetRuntime()).Quality();
    if (quality.LevelNames().empty() && _qualityLevels)
        quality.SetLevelNames(_qualityLevels->names);
    const int index = quality.IndexOf(_qualityLevel);
    // An unknown name leaves the current level as it is, and Start still goes on to show the GUI.
    if (index < 0) {
        Orvel::Utils::OrvelLog::LogWarningFormat(
            "[GuiDemo] no quality level \"{0}\"; the GUI stays unanimated", _qualityLevel);
        return;
    }
    quality.SetLevel(index);
}

void GuiDemo::Start() {
    // Comes before anything is shown, because a toast reads the quality level in its Init to
    // choose between animating and only waiting.
    SelectQuality();
    auto* manager = _guiManager.Get();
    if (!manager) {
        Orvel::Utils::OrvelLog::LogError("[GuiDemo] no GUI manager");
        return;
    }
    manager->Show<DemoScreen>(DisplayMode::Screen);
    manager->Show<DemoDialog>(DisplayMode::Dialog);
    manager->ShowMessage(_message);
}

void GuiDemo::DescribeFields(engine::FieldTable<GuiDemo>& f) {
    f.Field("_guiManager", &GuiDemo::_guiManager)
        .Field("_qualityLevels", &GuiDemo::_qualityLevels)
        .Field("_qualityLevel", &GuiDemo::_qualityLevel)
        .Field("_message", &GuiDemo::_message);
}

void RegisterGuiDemoTypes(engine::ComponentTypes& types) {
    types.Register<DemoScreen>();
    // Bindings in content refer to these action strings, so a renamed one has to be changed there
    // too.
    types.Register<DemoDialog>()
        .Action("Close", &DemoDialog::Close)
        .Action("ShowFirstPage", &DemoDialog::ShowFirstPage)
        .Action("ShowSecondPage", &DemoDialog::ShowSecondPage)
        .Action("ShowHint", &DemoDialog::ShowHint);
    types.Register<GuiDemo>();
    types.Register<DemoCarousels>();
}

}  // namespace Orvel::Gui::Demo
