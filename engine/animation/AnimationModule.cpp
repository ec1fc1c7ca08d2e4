/*
 * Steps the registered items once a frame; an exception from one is reported and the rest still
 * run.
 */
#include "engine/animation/AnimationModule.h"

namespace engine::anim {

void AnimationModule::OnAnimate(Runtime& runtime) {
    const float dt = static_cast<float>(runtime.Time().DeltaTime());
    // Indexing tolerates an Add during Advance, which may reallocate the vector.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        IAnimated* item = _items[i];
        if (!item)
            continue;
        try {
            item->Advance(dt);
        } catch (...) {
            runtime.ReportException(std::current_exception(), dynamic_cast<EngineObject*>(item));
        }
    }
    std::erase(_items, nullptr);
}

}  // namespace engine::anim
