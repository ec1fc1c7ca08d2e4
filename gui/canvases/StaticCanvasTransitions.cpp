// The animator half of the static canvas's transition lock (see StaticCanvas.h).
#include <limits>

#include "engine/animation/Animator.h"
#include "gui/canvases/StaticCanvas.h"

namespace Orvel::Gui::Canvases {

// Must run before the first animator scan, which looks for both hashes. The two entries are
// treated alike, so their order carries no meaning.
void StaticCanvas::RebuildTrackedStates() {
    _trackedStates = {engine::anim::StringToHash("Open"), engine::anim::StringToHash("Close")};
}

void StaticCanvas::RebuildWatchedAnimators() {
    _currentAnimators.clear();
    for (auto* animator : GetObject().GetComponentsInChildren<engine::anim::Animator>()) {
        if (animator->IsActiveAndEnabled() && animator->HasState(0, _trackedStates[0]) &&
            animator->HasState(0, _trackedStates[1]))
            _currentAnimators.emplace_back(animator);
    }
}

bool StaticCanvas::AnyTrackedTransition() const {
    for (const auto& handle : _currentAnimators) {
        // An animator can be destroyed after the last scan, and its handle then yields null.
        const auto* animator = handle.Get();
        if (!animator)
            continue;
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        // The limit is the smallest positive float, so a speed of zero or below is skipped. A
        // state halted at 0.4 would otherwise keep the GUI locked for as long as it stood there.
        if (info.loop || info.speed * info.speedMultiplier < std::numeric_limits<float>::denorm_min())
            continue;
        if (info.shortNameHash != _trackedStates[0] && info.shortNameHash != _trackedStates[1])
            continue;
        // A non-looping state that has played out stays at 1 or above, which releases the lock.
        if (info.normalizedTime > 0 && info.normalizedTime < 1)
            return true;
    }
    return false;
}

}  // namespace Orvel::Gui::Canvases
