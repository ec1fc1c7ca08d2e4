/*
 * Looks up the GUI pool once and spawns GUI objects from it by a template name cut from the
 * controller type; the modal blocker goes the same way.
 */
#include "gui/GuiFactory.h"

#include <stdexcept>

#include "core/OrvelLog.h"
#include "engine/pool/Pools.h"
#include "gui/Modal.h"

namespace Orvel::Gui {

GuiFactory::GuiFactory(engine::Runtime& runtime)
    : _spawnPool(engine::Handle<engine::ObjectPool>(engine::Pools::Get(runtime, "GuiPool"))) {
    if (!_spawnPool)
        throw std::runtime_error("[GuiFactory] No named object pool \"GuiPool\"");
}

std::string GuiFactory::TemplateNameOf(const engine::TypeInfo& guiType) {
    const std::string& full = guiType.FullName();
    // For "A.B+C" the last dot is at index 1, so substr(2) gives "B+C"; a name without a dot is
    // used whole.
    const auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

engine::SceneObject* GuiFactory::CreateGuiObject(const engine::TypeInfo& guiType) {
    auto* pool = _spawnPool.Get();
    const std::string name = TemplateNameOf(guiType);
    engine::Handle<engine::SceneObject> spawned;
    // HasTemplate is asked first, so a missing template and a failed spawn both end in the one
    // error below.
    if (pool && pool->HasTemplate(name))
        spawned = pool->Spawn(name, {}, engine::Quat::Identity());
    if (!spawned) {
        Orvel::Utils::OrvelLog::LogErrorFormat("No such gui in GuiPool: {0}", guiType.FullName());
        return nullptr;
    }
    return spawned.Get();
}

engine::SceneObject* GuiFactory::CreateModalObject() {
    return CreateGuiObject(Modal::StaticType());
}

}  // namespace Orvel::Gui
