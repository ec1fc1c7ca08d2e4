#pragma once
// The effects stacked on one UI graphic: reversible graying, desaturation and material swaps, each owned by
// a token so that several owners can put effects on one element and take them off independently.
//
// Stacking. Each owner has at most one effect here (adding a second one from the same owner does nothing).
// The shown effect is the one of the highest type (Desaturate > Gray > Custom); among equals the earliest
// recorded. A new effect is shown only when every recorded effect has a strictly lower type, otherwise it is
// recorded and waits. Removing the shown effect shows the strongest remaining one; removing the last one
// restores the base look captured before the first effect, removes this component and marks it Destroyed
// (the removal takes effect at the end of the frame; lookups skip a Destroyed state).
//
// Owner tokens are identities (the owner's address): an owner takes its effects off (Reset) before it dies.
// The state is added on demand by GuiEffect (gui/effects/GuiEffect.h); code rarely touches it directly.
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

namespace Orvel::Utils::GuiEffect {

// Higher values take precedence.
enum class EffectType : std::int32_t { Custom = 0, Gray = 1, Desaturate = 2 };

using EffectOwner = const void*;
using MaterialRef = engine::AssetRef<engine::render::Material>;

struct MaterialSettings {
    MaterialRef material;
    engine::Color color;
};

struct EffectData : MaterialSettings {
    EffectType type = EffectType::Custom;
    EffectOwner token = nullptr;
};

class GuiEffectState : public engine::Component {
    ENGINE_TYPE(GuiEffectState, engine::Component)

public:
    // Remembers the graphic and captures its colour and material as the base look.
    void Init(engine::ui::Graphic& graphic);
    void GrayEffect(EffectOwner owner, engine::Color gray);
    // A plain text keeps its material; with desaturateTextColor its colour drops to a quarter brightness.
    void Desaturate(EffectOwner token, MaterialRef material, bool desaturateTextColor);
    void SetCustomMaterial(EffectOwner owner, MaterialRef material);
    // Replaces the captured base colour (for owners that recolour the element while effects are active).
    void SetOriginalColor(engine::Color color);
    void Reset(EffectOwner owner);

    bool Initialized() const { return _initialized; }
    bool Destroyed() const { return _destroyed; }
    bool HasEffect(EffectOwner owner) const { return Find(owner) != nullptr; }
    std::size_t EffectCount() const { return _effects.size(); }
    const MaterialSettings& Original() const { return _original; }
    engine::ui::Graphic* Graphic() const { return _graphic.Get(); }

private:
    const EffectData* Find(EffectOwner owner) const;
    void Add(EffectData effect);
    void Apply(const MaterialSettings& look);

    engine::Handle<engine::ui::Graphic> _graphic;
    MaterialSettings _original;
    // In recording order (few per element; the order breaks ties between equal types).
    std::vector<EffectData> _effects;
    bool _initialized = false;
    bool _destroyed = false;
};

}  // namespace Orvel::Utils::GuiEffect
