#pragma once
// Turns a GUI controller type into a live GUI object: spawns the template named after the type's simple
// name (the last "."-separated piece of its full name, so a nested type keeps its "Outer+" part) from the
// named pool "GuiPool". Created by the GuiManager at start-up; the pool is looked up once, and a missing pool
// makes the creation fail.
#include <string>

#include "engine/core/RuntimeFwd.h"
#include "engine/pool/ObjectPool.h"

namespace Orvel::Gui {

class GuiFactory {
public:
    // Throws std::runtime_error when the runtime has no pool named "GuiPool".
    explicit GuiFactory(engine::Runtime& runtime);
    virtual ~GuiFactory() = default;

    static std::string TemplateNameOf(const engine::TypeInfo& guiType);

    template <class T>
    engine::SceneObject* CreateGuiObject() {
        return CreateGuiObject(T::StaticType());
    }
    // The spawned copy (active, under the pool's object), or null after logging "No such gui in GuiPool".
    virtual engine::SceneObject* CreateGuiObject(const engine::TypeInfo& guiType);
    virtual engine::SceneObject* CreateModalObject();

    engine::ObjectPool* SpawnPool() const { return _spawnPool.Get(); }

private:
    engine::Handle<engine::ObjectPool> _spawnPool;
};

}  // namespace Orvel::Gui
