#pragma once
// A group setting over a UI subtree: alpha (multiplies the look), interactable (whether elements react)
// and blocksRaycasts (whether elements are hit at all). Effective values combine every group from the
// object up to the root, stopping after a group that ignores its parents. Disabled groups do not count.
//
// Hit-testing reads blocksRaycasts only: alpha never makes an element transparent to touches, and a
// non-interactable element still swallows the touch.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace engine::ui {

class CanvasGroup : public Component {
    ENGINE_TYPE(CanvasGroup, Component)

public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    // The combined values for an object (1 / true when no group applies).
    static float EffectiveAlpha(const SceneObject& object);
    static bool EffectiveInteractable(const SceneObject& object);
    static bool EffectiveBlocksRaycasts(const SceneObject& object);

    static void DescribeFields(FieldTable<CanvasGroup>& f);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
