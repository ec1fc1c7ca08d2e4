#pragma once
// One tab button of a dialog's tab row. Selected shows the selected view and hides the deselected one (and
// the reverse). A disabled tab is deselected, shows its deselected view with the disabled look and takes no
// taps; enabling it again removes that look. The tab's button is wired by its DialogTabsManager.
//
// The disabled look is the GUI effects' desaturation owned by this tab (text colours dimmed), laid on the
// deselected view (the one a disabled tab shows) and nothing else; it is applied in ApplyDisabledLook, the
// one place that knows how a disabled tab looks.
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Orvel::Gui::Controllers {

class DialogTab : public engine::Component {
    ENGINE_TYPE(DialogTab, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    std::string _id;
    engine::Handle<engine::ui::Button> _button;
    engine::Handle<engine::SceneObject> _selectedView;
    engine::Handle<engine::SceneObject> _deselectedView;
    bool _selected = false;
    bool _enabled = true;

    const std::string& Id() const { return _id; }
    engine::ui::Button* Button() const { return _button.Get(); }
    bool Selected() const { return _selected; }
    virtual void SetSelected(bool value);
    bool Enabled() const { return _enabled; }
    virtual void SetEnabled(bool value);

    static void DescribeFields(engine::FieldTable<DialogTab>& f);

protected:
    // Applies or removes the disabled look on the deselected view.
    virtual void ApplyDisabledLook(bool disabled);
};

}  // namespace Orvel::Gui::Controllers
