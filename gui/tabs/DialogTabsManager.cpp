/*
 * Runs a row of tabs in which one is selected at a time. Awake binds each entry's action and
 * subscribes to the tab buttons; a tap and Init both end in OnTabSelected, which updates buttons,
 * then views, then _selectedTabIndx, and finally runs the action. Awake has to come before Init,
 * or the first tab's action is still unbound and is skipped.
 */
#include "gui/tabs/DialogTabsManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"

namespace Orvel::Gui::Controllers {

void DialogTabsManager::Awake() {
    // A separate pass, because Bind throws on a bad entry: no button is subscribed unless all
    // entries bind.
    for (auto& entry : _tabCallbacks)
        entry._callback.Bind(GetRuntime());
    for (auto& entry : _tabCallbacks) {
        DialogTab* tab = entry.Tab.Get();
        engine::ui::Button* button = tab ? tab->Button() : nullptr;
        if (!button)
            continue;
        engine::Handle<DialogTab> tabHandle(tab);
        _tabButtons.Add(button->OnClick().Subscribe(
            engine::WeakCallback(this, [tabHandle](DialogTabsManager& self, rx::Unit) {
                if (tabHandle)
                    self.OnTabSelected(tabHandle.Get());
            })));
    }
}

void DialogTabsManager::Init(int tabIndx) {
    // Forgetting the selection makes OnTabSelected treat the tab as new, so Init on the current
    // tab runs its action again. An index out of range leaves nothing selected.
    _selectedTabIndx = -1;
    if (tabIndx < 0 || static_cast<std::size_t>(tabIndx) >= _tabCallbacks.size())
        throw std::out_of_range("[DialogTabsManager] tab index " + std::to_string(tabIndx) +
                                " is outside 0.." +
                                std::to_string(static_cast<int>(_tabCallbacks.size()) - 1));
    if (DialogTab* tab = _tabCallbacks[static_cast<std::size_t>(tabIndx)].Tab.Get())
        OnTabSelected(tab);
}

void DialogTabsManager::OnTabSelected(const DialogTab* selectedTab) {
    int index = -1;
    for (std::size_t i = 0; i < _tabCallbacks.size(); ++i) {
        DialogTab* tab = _tabCallbacks[i].Tab.Get();
        if (!tab)
            continue;
        engine::ui::Button* button = tab->Button();
        // With tab 1 chosen and tab 2 disabled, button 0 accepts taps while buttons 1 and 2 do
        // not.
        if (tab == selectedTab) {
            if (button)
                button->SetInteractable(false);
            index = static_cast<int>(i);
        } else if (button) {
            button->SetInteractable(tab->Enabled());
        }
    }
    // Reached after the buttons are refreshed, so choosing the current tab again still updates
    // them but does not repeat its action.
    if (index < 0 || index == _selectedTabIndx)
        return;
    for (std::size_t i = 0; i < _tabCallbacks.size(); ++i) {
        if (DialogTab* tab = _tabCallbacks[i].Tab.Get())
            tab->SetSelected(static_cast<int>(i) == index);
    }
    // Stored before the action runs, so an action that asks for SelectedTab gets the new tab.
    _selectedTabIndx = index;
    if (const auto& action = _tabCallbacks[static_cast<std::size_t>(index)].Callback().Action())
        action();
}

DialogTab* DialogTabsManager::SelectedTab() const {
    if (_selectedTabIndx < 0 || static_cast<std::size_t>(_selectedTabIndx) >= _tabCallbacks.size())
        return nullptr;
    return _tabCallbacks[static_cast<std::size_t>(_selectedTabIndx)].Tab.Get();
}

std::vector<DialogTab*> DialogTabsManager::Tabs() const {
    std::vector<DialogTab*> tabs;
    tabs.reserve(_tabCallbacks.size());
    // Missing tabs stay in the list as null, keeping positions equal to tab indices.
    for (const auto& entry : _tabCallbacks)
        tabs.push_back(entry.Tab.Get());
    return tabs;
}

}  // namespace Orvel::Gui::Controllers
