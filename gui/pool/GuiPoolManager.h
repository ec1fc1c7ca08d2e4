#pragma once
// One pool per template, created on first request under the manager's own object. The manager is a
// component on an object named "GuiPoolManager", created on first use; the runtime keeps it by weak handle
// (no process-wide static), and its pools live as long as it does.
#include <map>
#include <memory>

#include "gui/pool/Pool.h"

namespace Orvel::Gui::GuiPool {

class GuiPoolManager : public engine::Component {
    ENGINE_TYPE(GuiPoolManager, engine::Component)

public:
    static GuiPoolManager& Instance(engine::Runtime& runtime);
    static engine::SceneObject* Spawn(engine::Runtime& runtime, const engine::SceneObject& prefab);
    // Returns the copy to its pool; an object no pool made is destroyed.
    static void Unspawn(engine::SceneObject& copy);
    static Pool& GetPool(engine::Runtime& runtime, const engine::SceneObject& prefab);

private:
    struct InstanceHolder {
        engine::Handle<GuiPoolManager> instance;
    };
    std::map<const engine::SceneObject*, std::shared_ptr<Pool>> _pools;
};

// Tells every IPoolable of a tree (inactive parts included, in hierarchy order) that it was spawned or
// taken back.
struct PoolableUtils {
    static void NotifySpawn(engine::SceneObject& root);
    static void NotifyUnspawn(engine::SceneObject& root);
};

}  // namespace Orvel::Gui::GuiPool
