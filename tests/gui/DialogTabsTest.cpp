// The tab row of a dialog: selection, the actions bound to tabs, disabled tabs and binding errors.
#include "engine/content/Assets.h"
#include "engine/render/Material.h"
#include "gui/effects/GuiEffect.h"
#include "gui/tabs/DialogTabsManager.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/TempFolder.h"

namespace guitest {
namespace {

using Orvel::Gui::Controllers::DialogTab;
using Orvel::Gui::Controllers::DialogTabsManager;
using Orvel::Gui::Data::TabCallbackEntry;

// The component whose methods the tabs call.
class TabPages : public Component {
    ENGINE_TYPE(TabPages, Component)

public:
    // Each method adds its own entry, so the list tells which actions ran, how often and in which
    // order.
    std::vector<std::string> shown;
    void First() { shown.push_back("first"); }
    void Second() { shown.push_back("second"); }
    void Third() { shown.push_back("third"); }
};

class DialogTabsTest : public GuiFixture {
protected:
    SceneObject* row = nullptr;
    TabPages* pages = nullptr;
    // BuildRow appends to this list and nothing empties it, so a test may build only one row if
    // the indices are to match the tabs.
    std::vector<DialogTab*> tabs;

    void SetUp() override {
        GuiFixture::SetUp();
        // Tabs name their action by text, so the component type and its three actions have to be
        // registered before a row or a template refers to them.
        rt.Holder<ComponentTypes>()
            ->Register<TabPages>()
            .Action("First", &TabPages::First)
            .Action("Second", &TabPages::Second)
            .Action("Third", &TabPages::Third);
    }

    DialogTabsManager& BuildRow(const std::vector<std::string>& methods) {
        row = &rt.CreateObject<ui::RectTransform>("Tabs", &staticCanvas->GetObject());
        // The row stays inactive while it is put together, so that its set-up, which binds the
        // callbacks, runs at SetActive(true) with the list complete.
        row->SetActive(false);
        pages = &row->AddComponent<TabPages>();
        auto& manager = row->AddComponent<DialogTabsManager>();
        for (std::size_t i = 0; i < methods.size(); ++i) {
            SceneObject& tabObject = rt.CreateObject<ui::RectTransform>("Tab" + std::to_string(i), row);
            tabObject.AddComponent<ui::Image>();
            auto& tab = tabObject.AddComponent<DialogTab>();
            tab._button = Handle<ui::Button>(&tabObject.AddComponent<ui::Button>());
            tab._selectedView =
                Handle<SceneObject>(&rt.CreateObject<ui::RectTransform>("Selected", &tabObject));
            tab._deselectedView =
                Handle<SceneObject>(&rt.CreateObject<ui::RectTransform>("Deselected", &tabObject));
            TabCallbackEntry entry;
            entry.Tab = Handle<DialogTab>(&tab);
            // The target is the row itself, which carries TabPages. The component is not named, so
            // the method name alone has to lead to the action.
            entry._callback._target = Handle<SceneObject>(row);
            entry._callback._method = methods[i];
            manager._tabCallbacks.push_back(entry);
            tabs.push_back(&tab);
        }
        row->SetActive(true);
        return manager;
    }
    static bool Interactable(const DialogTab* tab) { return tab->Button()->Interactable(); }
};

TEST_F(DialogTabsTest, NothingIsSelectedUntilInitSelectsTheGivenTab) {
    auto& manager = BuildRow({"First", "Second", "Third"});
    EXPECT_EQ(manager.SelectedTab(), nullptr);
    EXPECT_TRUE(pages->shown.empty());
    // Selecting through Init has the full effect of a tap: it switches the views, blocks the
    // chosen tab's button and runs the action once.
    manager.Init(1);
    EXPECT_EQ(manager.SelectedTab(), tabs[1]);
    EXPECT_EQ(pages->shown, std::vector<std::string>{"second"});
    EXPECT_TRUE(tabs[1]->Selected());
    EXPECT_TRUE(tabs[1]->_selectedView->ActiveSelf());
    EXPECT_FALSE(tabs[1]->_deselectedView->ActiveSelf());
    EXPECT_FALSE(tabs[0]->Selected());
    EXPECT_FALSE(tabs[0]->_selectedView->ActiveSelf());
    EXPECT_FALSE(Interactable(tabs[1])) << "the selected tab takes no taps";
    EXPECT_TRUE(Interactable(tabs[0]));
    EXPECT_EQ(manager.Tabs(), tabs);
}

TEST_F(DialogTabsTest, TappingSwitchesTabsAndTheSelectedOneRunsNoAction) {
    auto& manager = BuildRow({"First", "Second", "Third"});
    manager.Init(0);
    // The press reaches the manager through the button. It frees the button of tab 0 and runs the
    // action of tab 2.
    tabs[2]->Button()->Press();
    EXPECT_EQ(manager.SelectedIndex(), 2);
    EXPECT_FALSE(tabs[0]->Selected());
    EXPECT_TRUE(Interactable(tabs[0]));
    manager.OnTabSelected(tabs[2]);  // the selected tab again (its button no longer takes taps)
    EXPECT_EQ(pages->shown, (std::vector<std::string>{"first", "third"}));
    manager.Init(2);  // Init forgets the selection, so the same tab runs its action again
    EXPECT_EQ(pages->shown.back(), "third");
    EXPECT_EQ(pages->shown.size(), 3u);
}

TEST_F(DialogTabsTest, ADisabledTabIsDeselectedAndStaysUntappable) {
    auto& manager = BuildRow({"First", "Second"});
    manager.Init(1);
    // The tab being disabled is the selected one. It changes to its deselected look, but neither
    // this nor enabling it later runs an action, as the list at the end shows.
    tabs[1]->SetEnabled(false);
    EXPECT_FALSE(tabs[1]->Selected());
    EXPECT_TRUE(tabs[1]->_deselectedView->ActiveSelf());
    EXPECT_FALSE(Interactable(tabs[1]));
    // Selecting another tab refreshes the buttons. A refresh that looked only at the selection
    // would make tab 1 tappable again.
    manager.OnTabSelected(tabs[0]);
    EXPECT_FALSE(Interactable(tabs[1])) << "other tabs are interactable only when enabled";
    tabs[1]->SetEnabled(true);
    EXPECT_TRUE(Interactable(tabs[1]));
    manager.OnTabSelected(nullptr);  // no tab of the row: only the buttons are refreshed
    EXPECT_EQ(manager.SelectedIndex(), 0);
    EXPECT_EQ(pages->shown, (std::vector<std::string>{"second", "first"}));
}

TEST_F(DialogTabsTest, ADisabledTabDesaturatesItsDeselectedViewUntilEnabledAgain) {
    auto& effects = rt.CreateObject("GuiEffect").AddComponent<Orvel::Utils::GuiEffect::GuiEffect>();
    effects.desaturateMaterial = {"materials/ui_desaturate.json",
                                  std::make_shared<render::Material>("ui_desaturate", "UI/Desaturate")};
    auto& manager = BuildRow({"First", "Second"});
    // BuildRow gives the two views no graphic, so they get one here, after the row's set-up. The
    // tab therefore has to find the graphic when it is disabled, not before.
    for (DialogTab* tab : tabs) {
        tab->_selectedView->AddComponent<ui::Image>();
        tab->_deselectedView->AddComponent<ui::Image>();
    }
    manager.Init(0);
    auto* button = tabs[1]->GetObject().GetComponent<ui::Image>();
    auto* deselected = tabs[1]->_deselectedView->GetComponent<ui::Image>();
    auto* selected = tabs[1]->_selectedView->GetComponent<ui::Image>();
    // The three images are expected to start with the same material, so this one pointer serves as
    // the reference for all of them.
    const auto* normal = deselected->Material();
    tabs[1]->SetEnabled(false);
    EXPECT_EQ(deselected->Material(), effects.desaturateMaterial.Get());
    EXPECT_EQ(button->Material(), normal) << "the tab's own graphic keeps its look";
    EXPECT_EQ(selected->Material(), normal) << "only the deselected view is desaturated";
    tabs[1]->SetEnabled(true);
    EXPECT_EQ(deselected->Material(), normal);
}

TEST_F(DialogTabsTest, InitOutsideTheRowIsAnError) {
    auto& manager = BuildRow({"First"});
    // With one tab, 0 is the only valid index; the two calls try the nearest values above and
    // below it.
    EXPECT_THROW(manager.Init(1), std::out_of_range);
    EXPECT_THROW(manager.Init(-1), std::out_of_range);
}

TEST_F(DialogTabsTest, AMethodThatDoesNotExistCannotBeBound) {
    // A wrong method does not throw out of BuildRow: the failure of the set-up is logged. A direct
    // call of Bind does throw.
    BuildRow({"First", "Missing"});
    EXPECT_TRUE(Logged("has no component with an action \"Missing\"")) << "the row's set-up failed";
    Orvel::Gui::Data::ActionEntry entry;
    entry._target = Handle<SceneObject>(row);
    entry._component = "TabPages";
    entry._method = "Nope";
    EXPECT_THROW(entry.Bind(rt), std::invalid_argument);
    entry._method = "Third";
    // The failed attempt leaves the entry usable: with the name corrected, the same object binds.
    // Action() returns the bound call, and the second pair of parentheses runs it.
    entry.Bind(rt);
    entry.Action()();
    EXPECT_EQ(pages->shown.back(), "third");
}

// Content naming a missing method is an error of that file, found when it is read.
TEST_F(DialogTabsTest, ContentWithAMissingMethodFailsToLoad) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "templates");
    // Only the method name is wrong here. TabPages is known from SetUp, and the tab's path starts
    // at the root's own name, so nothing else should stop the load.
    dir.File("templates/row.json", R"({"name": "Row", "components": [
        {"type": "TabPages"},
        {"type": "DialogTabsManager", "_tabCallbacks": [
            {"Tab": "Row/Tab", "_callback": {"_target": "Row", "_component": "TabPages", "_method": "Nope"}}]}],
      "children": [{"name": "Tab", "components": [{"type": "DialogTab"}]}]})");
    rt.Holder<Assets>()->SetRoot(dir.Path());
    // A try block instead of EXPECT_THROW, because the message is checked too. It has to give the
    // path of the bad value inside the file as well as the component type and the action name.
    try {
        rt.Holder<Assets>()->Load<Template>("templates/row.json");
        ADD_FAILURE() << "the template loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(
            std::string(e.what()).find("/_callback/_method: component type TabPages has no action \"Nope\""),
            std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace guitest
