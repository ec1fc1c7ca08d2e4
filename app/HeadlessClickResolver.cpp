/*
 * Resolves a textual click path, a GUI type name with an optional child path, to an object and the
 * screen point to click. The live controllers are gathered first, one is picked by type name, and
 * the child is looked up beneath it. Each step that fails returns at once with its reason in
 * whyNot and no target.
 */
#include "app/HeadlessClickResolver.h"

#include <fmt/format.h>

#include "core/Modules.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

namespace app {

namespace {

using Orvel::Gui::GuiControllerBase;

// Walks from the top of the stack down. The first shown match wins; the topmost hidden one is
// returned only when no match is shown, and null when nothing matches.
GuiControllerBase* PickTopmost(const std::vector<GuiControllerBase*>& bottomToTop,
                               std::string_view typeName) {
    GuiControllerBase* hiddenMatch = nullptr;
    for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it) {
        GuiControllerBase* c = *it;
        if (!c || c->GetType().Name() != typeName)
            continue;
        if (!c->IsHidden())
            return c;
        if (!hiddenMatch)
            hiddenMatch = c;
    }
    return hiddenMatch;
}

// Null when no GUI contract resolves, which sends LiveControllers to its scene search.
Orvel::Gui::IGuiManager* PublishedManager() {
    auto contract = Tarnwick::Common::Modules::Modules::All().Resolve<Orvel::Gui::CGUI>();
    return contract ? contract->GuiManager.Value().Get() : nullptr;
}

}  // namespace

std::vector<GuiControllerBase*> LiveControllers(engine::Runtime& runtime) {
    if (auto* manager = PublishedManager())
        return manager->StackControllers();
    // Without a manager, the order in which the runtime finds active controllers stands in for the
    // stack order.
    std::vector<GuiControllerBase*> live;
    for (auto* c : runtime.FindObjectsOfType<GuiControllerBase>()) {
        if (c->GetObject().ActiveInHierarchy())
            live.push_back(c);
    }
    return live;
}

GuiControllerBase* PickLiveController(const std::vector<GuiControllerBase*>& live,
                                      std::string_view typeName) {
    return PickTopmost(live, typeName);
}

GuiControllerBase* FindLiveController(engine::Runtime& runtime, std::string_view typeName) {
    return PickTopmost(LiveControllers(runtime), typeName);
}

ClickResolution ResolveClick(engine::Runtime& runtime, std::string_view path) {
    ClickResolution r;
    const auto slash = path.find('/');
    // "Shop/Panel/Buy" splits into "Shop" and "Panel/Buy"; without a slash, substr takes the whole
    // path as the type name.
    const std::string_view typeName = path.substr(0, slash);
    const std::string_view childPath =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GuiControllerBase* controller = FindLiveController(runtime, typeName);
    if (!controller) {
        r.whyNot = fmt::format("no live GUI of type {}", typeName);
        return r;
    }
    engine::SceneObject* object = &controller->GetObject();
    // With no child path, or just a trailing slash, the controller's own object is the target.
    if (!childPath.empty())
        object = object->Find(childPath);
    if (!object) {
        r.whyNot = fmt::format("{} has no object at \"{}\"", typeName, childPath);
        return r;
    }
    const auto* rect = engine::ui::RectOf(*object);
    if (!rect) {
        r.whyNot = fmt::format("{} is not a UI object (no RectTransform)", path);
        return r;
    }
    ClickTarget target;
    target.controller = controller;
    target.object = object;
    // May be null: an object without a Button still resolves, so callers must check before using
    // it.
    target.button = object->GetComponent<engine::ui::Button>();
    target.screenPoint = rect->WorldRect().Center();
    r.target = target;
    return r;
}

}  // namespace app
