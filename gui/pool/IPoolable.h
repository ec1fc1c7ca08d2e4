#pragma once
// Something that wants to hear when a pooled copy is handed out or taken back. The pool operations do not
// call it; a user of the pool calls PoolableUtils::NotifySpawn / NotifyUnspawn where it needs them.
#include "engine/core/TypeInfo.h"

namespace Orvel::Gui::GuiPool {

class IPoolable {
    ENGINE_ROOT_INTERFACE(IPoolable)

public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() = 0;
    virtual void OnUnspawn() = 0;
};

}  // namespace Orvel::Gui::GuiPool
