/*
 * Gives each object a handle block, counting the object as one reference.
 */
#include "engine/core/EngineObject.h"

namespace engine {

EngineObject::EngineObject() : _block(new detail::HandleBlock{this, 1}) {}

EngineObject::~EngineObject() {
    _block->target = nullptr;
    detail::Release(_block);
}

}  // namespace engine
