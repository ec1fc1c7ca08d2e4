#pragma once
// The GUI demo (`wobblecrash --gui-demo`, also headless): a tiny scene (content/scenes/GuiDemo.json) with the
// static canvas, the GUI manager, its "GuiPool" and a GuiDemo driver. At its start the driver selects an
// animated quality level, shows DemoScreen as a Screen, DemoDialog over it as a Dialog (a tab row and a
// SpecialButton that closes it; a long press on that button posts an alert instead) and a toast through the
// manager's ShowMessage, which brings up the ScreenMessage overlay as a Persistent entry. Once the dialog is
// closed the screen shows a 200-item list carousel and the wheel control (DemoCarousels.h).
//
// The driver sets the engine's quality level names from its QualityLevels record only when none are set,
// so it leaves a runtime that already has its levels alone.
#include <string>

#include "engine/content/AssetRef.h"
#include "engine/content/ObjectReference.h"
#include "engine/services/QualityLevels.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/tabs/DialogTabsManager.h"
#include "gui/tutorial/SpecialButton.h"

namespace engine {
class ComponentTypes;
}

namespace Orvel::Gui::Demo {

class DemoScreen : public GuiController {
    ENGINE_TYPE(DemoScreen, GuiController)

public:
    static void DescribeFields(engine::FieldTable<DemoScreen>& f) { f.Base<GuiController>(); }
};

class DemoDialog : public GuiController {
    ENGINE_TYPE(DemoDialog, GuiController)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<Controllers::DialogTabsManager> _tabs;
    engine::Handle<engine::SceneObject> _firstPage;
    engine::Handle<engine::SceneObject> _secondPage;
    engine::Handle<Orvel::UI::Tutorial::SpecialButton> _closeButton;

    void ShowFirstPage() { ShowPage(0); }
    void ShowSecondPage() { ShowPage(1); }
    // Posts an alert through the GUI manager (bound to the close button's long press).
    void ShowHint();
    int ShownPage() const { return _shownPage; }

    static void DescribeFields(engine::FieldTable<DemoDialog>& f);

protected:
    rx::Task<> Init() override;

private:
    void ShowPage(int page);
    int _shownPage = -1;
};

class GuiDemo : public engine::Component {
    ENGINE_TYPE(GuiDemo, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<GuiManager> _guiManager;
    engine::AssetRef<engine::QualityLevels> _qualityLevels;
    std::string _qualityLevel = "High";
    std::string _message = "Welcome to the GUI demo";

    void Start() override;

    static void DescribeFields(engine::FieldTable<GuiDemo>& f);

private:
    void SelectQuality();
};

void RegisterGuiDemoTypes(engine::ComponentTypes& types);

}  // namespace Orvel::Gui::Demo
