#pragma once
// The "connecting" indicator of the screen-message overlay: a label and the animated icon. Show(show, text)
// always sets the label; the element (and its icon) appear or disappear only when `show` differs from the
// element's current visibility, so a repeated show does not restart the icon's animation.
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "gui/controllers/elements/ConnectingIcon.h"

namespace Orvel::Gui::Controllers::Elements {

class ConnectionElement : public engine::Component {
    ENGINE_TYPE(ConnectionElement, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Text> _label;
    engine::Handle<ConnectingIcon> _connectingIcon;

    void Show(bool show, const std::string& text);
    bool IsShown() const { return GetObject().ActiveSelf(); }

    static void DescribeFields(engine::FieldTable<ConnectionElement>& f) {
        f.Field("_label", &ConnectionElement::_label)
            .Field("_connectingIcon", &ConnectionElement::_connectingIcon);
    }
};

}  // namespace Orvel::Gui::Controllers::Elements
