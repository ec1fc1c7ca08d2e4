/*
 * Evaluates a keyframe curve at a given time, and checks a clip for a usable length and for keys
 * and events in time order. Evaluate relies on that key order without testing it, so clips should
 * pass Validate first.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>

namespace engine::anim {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < time)
        ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    if (property == AnimatedProperty::Active)
        return a.value;
    const float span = b.time - a.time;
    // Keys (0, 1) and (0.5, 0) at time 0.25 give 1 + (0 - 1) * 0.5 = 0.5.
    return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

std::string AnimationClip::Validate() const {
    const std::string who = "clip \"" + name + "\": ";
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(length >= 0) || !std::isfinite(length))
        return who + "length must be a number >= 0, got " + std::to_string(length);
    for (std::size_t c = 0; c < curves.size(); ++c) {
        for (std::size_t k = 1; k < curves[c].keys.size(); ++k) {
            // Equal times pass, so two keys at one time can make a value jump.
            if (curves[c].keys[k].time < curves[c].keys[k - 1].time)
                return who + "curve " + std::to_string(c) + " keys are not in time order";
        }
    }
    for (std::size_t e = 1; e < events.size(); ++e) {
        if (events[e].time < events[e - 1].time)
            return who + "events are not in time order";
    }
    return {};
}

}  // namespace engine::anim
