#pragma once
// Reversible looks on a UI subtree: graying, desaturation and material swaps, owned by tokens so that several
// owners can stack effects on one element and remove them independently (the stacking rules live in
// GuiEffectState.h). The operations are static and walk an object and all its descendants (inactive ones
// included); the one live GuiEffect component of the runtime supplies the default gray colour and the
// desaturation material, so it sits in the scene before the first effect is applied.
//
//   GuiEffect::Desaturate(lockedButton, this);   // grey it out while this owner holds it
//   GuiEffect::Reset(lockedButton, this);        // and take it back
//
// Subtree rules: an object carrying SkipDesaturate keeps itself and its whole subtree out of Desaturate.
// Reset does not descend below an element that has a graphic but no effect state (nothing under it was
// touched by a walk that reached it). The engine's text elements have no sub-mesh children, so no child is
// excluded as a rich-text part.
//
// One per runtime: a second GuiEffect destroys its own object in its creation step; destroying the live one
// clears the instance. Operations that need the instance's defaults throw std::logic_error without one.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/RectTransform.h"
#include "gui/effects/GuiEffectState.h"

namespace Orvel::Utils::GuiEffect {

class GuiEffect : public engine::Component {
    ENGINE_TYPE(GuiEffect, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    // A UI material that draws its image desaturated (a "_Desaturate" property of 1).
    MaterialRef desaturateMaterial;
    engine::Color grayColor{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;
    void OnDestroyed() override;

    // The live instance of the runtime, or null.
    static GuiEffect* Instance(engine::Runtime& runtime);

    static void GrayEffect(engine::SceneObject& go, EffectOwner effectOwner);
    // customMaterial: none uses the instance's desaturateMaterial.
    static void Desaturate(engine::SceneObject& go, EffectOwner effectOwner, bool desaturateTextColor = false,
                           MaterialRef customMaterial = {});
    // Plain texts are left alone; children only when `recursive`.
    static void SetCustomMaterial(engine::SceneObject& go, EffectOwner effectOwner, MaterialRef material,
                                  bool recursive);
    static void Reset(engine::SceneObject& go, EffectOwner effectOwner);
    // enable: Desaturate, else Reset.
    static void DesaturateEnable(bool enable, engine::SceneObject& go, EffectOwner effectOwner,
                                 bool desaturateTextColor = false, MaterialRef customMaterial = {});
    // A routine for the caller to start: each frame the panel moves from where it is toward `target` by
    // elapsed / animationTime (an ease-out, since it blends from the current position), then lands exactly
    // on `target` and runs onFinish. Ends quietly if the panel is destroyed meanwhile.
    static engine::Routine AnimateSlide(engine::ui::RectTransform& panel, engine::Vec2 target,
                                        float animationTime, std::function<void()> onFinish);

    // The first state of `object` that is not Destroyed (initialised with `graphic` if it was not yet);
    // with `create`, a new one when there is none.
    static GuiEffectState* FindState(engine::SceneObject& object, engine::ui::Graphic& graphic, bool create);

    static void DescribeFields(engine::FieldTable<GuiEffect>& f);

private:
    static GuiEffect& RequireInstance(engine::Runtime& runtime, const char* operation);
};

}  // namespace Orvel::Utils::GuiEffect
