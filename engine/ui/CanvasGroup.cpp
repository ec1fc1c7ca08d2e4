/*
 * Combines the settings of the enabled groups from an object up to the root. The three Effective
 * functions share one walk and differ only in how they fold the values: alpha multiplies, the two
 * flags are and-ed. Nothing is cached, so each call walks the ancestors again.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine::ui {

namespace {
// Calls fn for each enabled group from the object upwards, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const SceneObject& object, F&& fn) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->Enabled())
                continue;
            fn(*group);
            // The stop takes effect only after this object's remaining components, so groups on
            // the same object all count, whatever their order.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    // Nested alphas of 0.5 and 0.5 give 0.25; if the inner group ignores its parents, the result
    // stays 0.5.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g._alpha; });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g._interactable; });
    return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g._blocksRaycasts; });
    return v;
}

void CanvasGroup::DescribeFields(FieldTable<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

}  // namespace engine::ui
