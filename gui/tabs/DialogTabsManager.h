#pragma once
// A row of tab buttons inside a dialog, each bound to a method chosen in content (TabCallbackEntry). At
// creation it binds every entry's action (a missing method fails the set-up, see ActionEntry) and wires each
// tab's button to OnTabSelected. Nothing is selected until Init.
//
// Selecting a tab makes its own button non-interactable and every other tab's button interactable exactly
// when that tab is enabled; selecting the tab that is already selected stops there and runs no action.
// Otherwise the tab becomes the only selected one and its entry's action runs.
//
// Decisions: a selection that matches no tab of the row only refreshes the buttons (there is no entry whose
// action could run); Init with an index outside the row throws std::out_of_range naming the index.
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "gui/tabs/ActionEntry.h"
#include "gui/tabs/DialogTab.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::Gui::Data {

struct TabCallbackEntry {
    engine::Handle<Controllers::DialogTab> Tab;
    ActionEntry _callback;

    const ActionEntry& Callback() const { return _callback; }
    static void DescribeFields(engine::FieldTable<TabCallbackEntry>& f) {
        f.Field("Tab", &TabCallbackEntry::Tab).Field("_callback", &TabCallbackEntry::_callback);
    }
};

}  // namespace Orvel::Gui::Data

namespace Orvel::Gui::Controllers {

class DialogTabsManager : public engine::Component {
    ENGINE_TYPE(DialogTabsManager, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    std::vector<Data::TabCallbackEntry> _tabCallbacks;

    void Awake() override;
    void OnDestroyed() override { _tabButtons.Clear(); }

    void Init(int tabIndx);
    void OnTabSelected(const DialogTab* selectedTab);
    DialogTab* SelectedTab() const;
    int SelectedIndex() const { return _selectedTabIndx; }
    std::vector<DialogTab*> Tabs() const;

    static void DescribeFields(engine::FieldTable<DialogTabsManager>& f) {
        f.Field("_tabCallbacks", &DialogTabsManager::_tabCallbacks);
    }

private:
    int _selectedTabIndx = -1;
    rx::SubscriptionBag _tabButtons;
};

}  // namespace Orvel::Gui::Controllers
