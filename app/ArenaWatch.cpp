#include "app/ArenaWatch.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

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
        } else if (p.y > kBottom &&
                   (std::fabs(p.x) > kHalfWidth || p.y > kCeiling || std::fabs(p.z) > kHalfDepth)) {
            if (_escaped.insert(id).second)
                std::fprintf(stderr, "arena-watch: %s left the arena at (%.1f, %.1f, %.1f)\n",
                             std::string(body->GetObject().Name()).c_str(), p.x, p.y, p.z);
        }
    }
}

}  // namespace app
