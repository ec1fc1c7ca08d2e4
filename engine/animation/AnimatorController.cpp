/*
 * Checks a controller's internal references by name and returns the first problem as text, or an
 * empty string. Clips come first, then states, the default state and transitions. Animator relies
 * on such names resolving: a transition to a missing state would give Enter the index -1.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace engine::anim {

std::string AnimatorController::Validate() const {
    const std::string who = "animator controller \"" + name + "\": ";
    auto hasState = [&](const std::string& s) {
        return std::any_of(states.begin(), states.end(), [&](const auto& d) { return d.name == s; });
    };
    auto hasParameter = [&](const std::string& p) {
        return std::any_of(parameters.begin(), parameters.end(), [&](const auto& d) { return d.name == p; });
    };
    for (const AnimationClip& clip : clips) {
        if (std::string problem = clip.Validate(); !problem.empty())
            return who + problem;
    }
    for (const AnimatorStateDef& s : states) {
        // An empty clip name is legal: Animator plays such a state as 1 second without animation.
        if (!s.clip.empty() &&
            std::none_of(clips.begin(), clips.end(), [&](const auto& c) { return c.name == s.clip; }))
            return who + "state \"" + s.name + "\" names unknown clip \"" + s.clip + "\"";
    }
    if (!defaultState.empty() && !hasState(defaultState))
        return who + "default state \"" + defaultState + "\" does not exist";
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string which =
            "transition " + std::to_string(i) + " (\"" + t.from + "\" -> \"" + t.to + "\")";
        if ((!t.from.empty() && !hasState(t.from)) || !hasState(t.to))
            return who + which + " names a state that does not exist";
        // With neither, Animator::Holds would return true at once and the state would be left on
        // its first Advance.
        if (t.conditions.empty() && !t.hasExitTime)
            return who + which + " has neither conditions nor an exit time";
        for (const AnimatorCondition& c : t.conditions) {
            if (!hasParameter(c.parameter))
                return who + which + " uses unknown parameter \"" + c.parameter + "\"";
        }
    }
    return {};
}

}  // namespace engine::anim
