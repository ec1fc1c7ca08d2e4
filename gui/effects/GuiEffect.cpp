/*
 * Applies and removes looks on UI subtrees by walking the scene objects and handing each graphic
 * to a GuiEffectState, which does the work for each owner. Default colour and material come from
 * one live component, reached through a holder on the runtime that Awake fills and OnDestroyed
 * clears. FindState is the common way to a state: the applying operations create a missing one,
 * while Reset only looks for it. AnimateSlide is separate and moves a panel over several frames.
 */
#include "gui/effects/GuiEffect.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "gui/effects/SkipDesaturate.h"

namespace Orvel::Utils::GuiEffect {

namespace {

// The runtime's live GuiEffect (a runtime holder), by weak handle.
struct GuiEffectInstance {
    engine::Handle<GuiEffect> instance;
};

bool IsPlainText(const engine::ui::Graphic& graphic) {
    return graphic.GetType().IsA<engine::ui::Text>();
}

template <class F>
void ForEachChild(engine::SceneObject& go, F&& fn) {
    // Goes by index, so `fn` must not remove or reorder children; the walk would then miss one.
    for (std::size_t i = 0; i < go.ChildCount(); ++i)
        fn(go.Child(i));
}

// The object, then its descendants depth first in child order; `fn` returning false skips the subtree.
template <class F>
void Walk(engine::SceneObject& go, F&& fn) {
    if (!fn(go))
        return;
    ForEachChild(go, [&](engine::SceneObject& child) { Walk(child, fn); });
}

}  // namespace

GuiEffect* GuiEffect::Instance(engine::Runtime& runtime) {
    auto* holder = runtime.FindHolder<GuiEffectInstance>();
    return holder ? holder->instance.Get() : nullptr;
}

GuiEffect& GuiEffect::RequireInstance(engine::Runtime& runtime, const char* operation) {
    if (auto* instance = Instance(runtime))
        return *instance;
    throw std::logic_error(std::string("GuiEffect.") + operation +
                           ": no live GuiEffect in the scene to supply the default look");
}

void GuiEffect::Awake() {
    auto* holder = GetRuntime().Holder<GuiEffectInstance>();
    if (!holder)
        return;
    // A handle whose target is gone tests false, so a new component can take over after the old
    // one. Only a second live one destroys itself, together with its whole object.
    if (holder->instance && holder->instance.Get() != this) {
        GetRuntime().Destroy(GetObject());
        return;
    }
    holder->instance = engine::Handle<GuiEffect>(this);
}

void GuiEffect::OnDestroyed() {
    auto* holder = GetRuntime().FindHolder<GuiEffectInstance>();
    // A rejected duplicate also passes through here, and without this comparison it would clear
    // the handle of the live instance.
    if (holder && holder->instance.Get() == this)
        holder->instance = {};
}

GuiEffectState* GuiEffect::FindState(engine::SceneObject& object, engine::ui::Graphic& graphic, bool create) {
    for (auto* state : object.GetComponents<GuiEffectState>()) {
        // A state marked Destroyed can still be among the components; passing over it keeps new
        // effects off a state that has finished.
        if (state->Destroyed())
            continue;
        if (!state->Initialized())
            state->Init(graphic);
        return state;
    }
    if (!create)
        return nullptr;
    auto& state = object.AddComponent<GuiEffectState>();
    state.Init(graphic);
    return &state;
}

void GuiEffect::GrayEffect(engine::SceneObject& go, EffectOwner effectOwner) {
    // Fetched before the walk, so a missing instance throws while the subtree is still unchanged.
    const engine::Color gray = RequireInstance(go.GetRuntime(), "GrayEffect").grayColor;
    Walk(go, [&](engine::SceneObject& o) {
        if (auto* graphic = o.GetComponent<engine::ui::Graphic>())
            FindState(o, *graphic, true)->GrayEffect(effectOwner, gray);
        return true;
    });
}

void GuiEffect::Desaturate(engine::SceneObject& go, EffectOwner effectOwner, bool desaturateTextColor,
                           MaterialRef customMaterial) {
    // The instance is asked for only when no custom material was given, so a call that brings its
    // own works without a live GuiEffect.
    MaterialRef material = customMaterial ? std::move(customMaterial)
                                          : RequireInstance(go.GetRuntime(), "Desaturate").desaturateMaterial;
    Walk(go, [&](engine::SceneObject& o) {
        if (o.GetComponent<Desaturate::SkipDesaturate>())
            return false;
        if (auto* graphic = o.GetComponent<engine::ui::Graphic>())
            FindState(o, *graphic, true)->Desaturate(effectOwner, material, desaturateTextColor);
        return true;
    });
}

void GuiEffect::SetCustomMaterial(engine::SceneObject& go, EffectOwner effectOwner, MaterialRef material,
                                  bool recursive) {
    // A plain text is passed over itself, but its children are still visited when `recursive` is
    // set. SkipDesaturate has no influence here.
    auto* graphic = go.GetComponent<engine::ui::Graphic>();
    if (graphic && !IsPlainText(*graphic))
        FindState(go, *graphic, true)->SetCustomMaterial(effectOwner, material);
    if (recursive)
        ForEachChild(
            go, [&](engine::SceneObject& child) { SetCustomMaterial(child, effectOwner, material, true); });
}

void GuiEffect::Reset(engine::SceneObject& go, EffectOwner effectOwner) {
    Walk(go, [&](engine::SceneObject& o) {
        auto* graphic = o.GetComponent<engine::ui::Graphic>();
        if (!graphic)
            return true;
        // Looks without creating, so a reset does not add states to elements that never had an
        // effect.
        auto* state = FindState(o, *graphic, false);
        if (!state)
            return false;
        state->Reset(effectOwner);
        return true;
    });
}

void GuiEffect::DesaturateEnable(bool enable, engine::SceneObject& go, EffectOwner effectOwner,
                                 bool desaturateTextColor, MaterialRef customMaterial) {
    if (enable)
        Desaturate(go, effectOwner, desaturateTextColor, std::move(customMaterial));
    else
        Reset(go, effectOwner);
}

engine::Routine GuiEffect::AnimateSlide(engine::ui::RectTransform& panel, engine::Vec2 target,
                                        float animationTime, std::function<void()> onFinish) {
    // The panel may be destroyed during any wait, so after the first one only this handle is used,
    // and it is tested each time the routine resumes.
    engine::Handle<engine::ui::RectTransform> handle(&panel);
    auto& runtime = panel.GetRuntime();
    float elapsed = 0;
    // With a time of 0 the loop still runs once, and t is set to 1 without dividing. A negative
    // time skips the loop, and the panel is placed by the final assignment.
    while (elapsed <= animationTime) {
        if (!handle)
            co_return;
        elapsed += static_cast<float>(runtime.Time().DeltaTime());
        const float t = animationTime > 0 ? std::clamp(elapsed / animationTime, 0.f, 1.f) : 1.f;
        const engine::Vec2 from = handle->AnchoredPosition();
        // Blends from the current position, not the starting one, so progress compounds. From 0 to
        // 100 in 1 second with frames of 0.25, the panel stands at 25, 62.5, about 90.6 and then
        // 100.
        handle->SetAnchoredPosition(from + (target - from) * t);
        co_await engine::NextFrame{};
    }
    if (!handle)
        co_return;
    handle->SetAnchoredPosition(target);
    if (onFinish)
        onFinish();
}

void GuiEffect::DescribeFields(engine::FieldTable<GuiEffect>& f) {
    f.Field("desaturateMaterial", &GuiEffect::desaturateMaterial).Field("grayColor", &GuiEffect::grayColor);
}

}  // namespace Orvel::Utils::GuiEffect
