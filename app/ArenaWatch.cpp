/*
 * Samples body positions on every tenth frame and keeps two sets of body ids, so a body raises a
 * total only when it first enters a set. The sets are emptied on a level change; the totals keep
 * growing.
 */
#include "app/ArenaWatch.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/App.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "managers/MGame.h"

namespace app {

void ArenaWatch::OnFixedStepsDone(engine::Runtime& runtime) {
    if (runtime.Time().FrameCount() % 10 != 0)
        return;
    const auto game =
        Orvel::HyperCasualTemplate::App::Common().Resolve<Orvel::HyperCasualTemplate::Managers::CGame>();
    Orvel::Wobblecrash::Infos::LevelInfo* level = game ? game->Level() : nullptr;
    // The handle reads empty once its level is gone, so a new level at a reused address still
    // differs.
    if (level != _level.Get()) {
        _level = engine::Handle<Orvel::Wobblecrash::Infos::LevelInfo>(level);
        _escaped.clear();
        _nan.clear();
    }
    for (engine::Rigidbody* body : runtime.FindObjectsOfType<engine::Rigidbody>()) {
        // A stranded ball no longer collides: it drops out through whatever is in its way, by design.
        if (!body->InSimulation() || !body->detectCollisions)
            continue;
        const engine::Vec3 p = body->Position();
        const auto id = reinterpret_cast<std::uintptr_t>(body->HandleBlockOf());
        // Tested first because comparisons with NaN are false, so a NaN coordinate would pass as
        // inside; infinities count here too.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            if (_nan.insert(id).second)
                ++_nanBodies;
        } else if (p.y > kBottom &&
                   (std::fabs(p.x) > kHalfWidth || p.y > kCeiling || std::fabs(p.z) > kHalfDepth)) {
            // At (35, 0, 0) a body is past 34 and counts; at (35, -50, 0) it does not.
            if (_escaped.insert(id).second) {
                ++_escapes;
                std::fprintf(stderr, "arena-watch: %s left the arena at (%.1f, %.1f, %.1f)\n",
                             std::string(body->GetObject().Name()).c_str(), p.x, p.y, p.z);
            }
        }
    }
}

}  // namespace app
