// The animator half of GuiController: triggers and clip lengths of the animators below the controller.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "gui/GuiController.h"

namespace Orvel::Gui {

float GuiController::GetAnimationTime(std::string_view animationName, float speed, bool activateAnimation) {
    float longest = 0;
    for (auto* animator : GetObject().GetComponentsInChildren<engine::anim::Animator>()) {
        if (!animator->Enabled())
            continue;
        animator->SetSpeed(speed);
        for (const auto& clip : animator->Clips()) {
            if (clip.name != animationName)
                continue;
            if (activateAnimation)
                animator->SetTrigger(animationName);
            longest = std::max(longest, clip.length);
            break;
        }
    }
    // The editor never allows a zero speed; a wait must stay finite anyway.
    return speed > 0 ? longest / speed : longest;
}

}  // namespace Orvel::Gui
