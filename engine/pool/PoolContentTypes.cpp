/*
 * Makes ObjectPool available to the runtime's component types, with its DespawnAll exposed as an
 * action.
 */
#include "engine/pool/PoolContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/pool/ObjectPool.h"

namespace engine {

void RegisterPoolContentTypes(Runtime& runtime) {
    runtime.Holder<ComponentTypes>()->Register<ObjectPool>().Action("DespawnAll", &ObjectPool::DespawnAll);
}

}  // namespace engine
