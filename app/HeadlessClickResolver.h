#pragma once
// Finds where a player would tap to press a GUI object named by a click path: "GuiType/child/path".
//
// The GUI type is the controller's type name ("LobbyScreen"). The live controller is looked up on the GUI
// stack through CGUI when the GUI manager is published (the topmost entry of that type that is not hidden,
// else the topmost of that type); without a published manager, among the active loaded objects. The rest
// of the path names a descendant of the controller's own object (empty: the controller's object itself).
// The tap point is the centre of that object's RectTransform world rectangle, which on an overlay canvas is
// in screen pixels, the coordinates pointer events use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeFwd.h"
#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace Orvel::Gui {
class GuiControllerBase;
}

namespace app {

struct ClickTarget {
    Orvel::Gui::GuiControllerBase* controller = nullptr;
    engine::SceneObject* object = nullptr;
    engine::ui::Button* button = nullptr;  // the object's own button, when it has one
    engine::Vec2 screenPoint;
};

struct ClickResolution {
    std::optional<ClickTarget> target;
    std::string whyNot;  // set when there is no target
};

ClickResolution ResolveClick(engine::Runtime& runtime, std::string_view path);

// The live controller whose type name is `typeName` (see above), or null.
Orvel::Gui::GuiControllerBase* FindLiveController(engine::Runtime& runtime, std::string_view typeName);
// The live controllers bottom to top (the GUI stack, or the active ones without a published manager), and
// the one of them FindLiveController would pick: for callers that look for several types in one frame.
std::vector<Orvel::Gui::GuiControllerBase*> LiveControllers(engine::Runtime& runtime);
Orvel::Gui::GuiControllerBase* PickLiveController(const std::vector<Orvel::Gui::GuiControllerBase*>& live,
                                                  std::string_view typeName);

}  // namespace app
