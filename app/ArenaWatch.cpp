#include "app/ArenaWatch.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"

namespace app {

void ArenaWatch::OnFixedStepsDone(engine::Runtime& runtime) {
    if (runtime.Time().FrameCount() % 10 != 0)
        return;
    for (engine::Rigidbody* body : runtime.FindObjectsOfType<engine::Rigidbody>()) {
        if (!body->InSimulation())
            continue;
        const engine::Vec3 p = body->Position();
        const auto id = reinterpret_cast<std::uintptr_t>(body->HandleBlockOf());
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            _nan.insert(id);
        } else if (std::fabs(p.x) > kHalfWidth || p.y > kCeiling || std::fabs(p.z) > kHalfDepth) {
            _escaped.insert(id);
        }
    }
}

}  // namespace app
