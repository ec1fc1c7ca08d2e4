/*
 * Keeps a list of looks for one UI graphic and decides which one is drawn. The effect setters
 * build a full record, colour and material together, from the base that Init captured and hand it
 * to Add; Reset removes a record and falls back to the strongest one left or to the base. Both
 * draw through Apply. Init has to run first, because the setters copy from _original.
 */
#include "gui/effects/GuiEffectState.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace Orvel::Utils::GuiEffect {

void GuiEffectState::Init(engine::ui::Graphic& graphic) {
    _graphic = engine::Handle<engine::ui::Graphic>(&graphic);
    _original.color = graphic.GetColor();
    _original.material = graphic.MaterialRef();
    _initialized = true;
}

const EffectData* GuiEffectState::Find(EffectOwner owner) const {
    for (const auto& effect : _effects) {
        if (effect.token == owner)
            return &effect;
    }
    return nullptr;
}

void GuiEffectState::GrayEffect(EffectOwner owner, engine::Color gray) {
    EffectData effect;
    effect.type = EffectType::Gray;
    effect.token = owner;
    effect.color = gray;
    // Gray replaces the colour outright and uses the base material, so a weaker effect's material
    // does not show through.
    effect.material = _original.material;
    Add(std::move(effect));
}

void GuiEffectState::Desaturate(EffectOwner token, MaterialRef material, bool desaturateTextColor) {
    EffectData effect;
    effect.type = EffectType::Desaturate;
    effect.token = token;
    effect.color = _original.color;
    effect.material = std::move(material);
    if (_graphic && _graphic->GetType().IsA<engine::ui::Text>()) {
        // Text draws with its font material; only its colour can show the grey look.
        effect.material = _original.material;
        if (desaturateTextColor) {
            // White (1, 1, 1) becomes (0.25, 0.25, 0.25); alpha is left as it was.
            effect.color.r *= 0.25f;
            effect.color.g *= 0.25f;
            effect.color.b *= 0.25f;
        }
    }
    Add(std::move(effect));
}

void GuiEffectState::SetCustomMaterial(EffectOwner owner, MaterialRef material) {
    EffectData effect;
    effect.type = EffectType::Custom;
    effect.token = owner;
    effect.color = _original.color;
    effect.material = std::move(material);
    Add(std::move(effect));
}

void GuiEffectState::SetOriginalColor(engine::Color color) {
    // Recorded effects keep the colour they copied when made; the new one reaches later effects
    // and the final restore.
    _original.color = color;
}

void GuiEffectState::Add(EffectData effect) {
    if (Find(effect.token))
        return;
    // True for an empty list. With Gray recorded, a new Custom or a second Gray waits, while
    // Desaturate is drawn at once.
    const bool strongest = std::all_of(_effects.begin(), _effects.end(),
                                       [&](const EffectData& e) { return e.type < effect.type; });
    // Has to come before the push_back, which moves the material out of effect.
    if (strongest)
        Apply(effect);
    _effects.push_back(std::move(effect));
}

void GuiEffectState::Reset(EffectOwner owner) {
    auto it = std::find_if(_effects.begin(), _effects.end(),
                           [owner](const EffectData& e) { return e.token == owner; });
    if (it == _effects.end())
        return;
    _effects.erase(it);
    if (!_effects.empty()) {
        // max_element keeps the first of equal maxima: the earliest recorded.
        Apply(*std::max_element(_effects.begin(), _effects.end(),
                                [](const EffectData& a, const EffectData& b) { return a.type < b.type; }));
        return;
    }
    Apply(_original);
    _destroyed = true;
    GetRuntime().Destroy(*this);
}

void GuiEffectState::Apply(const MaterialSettings& look) {
    auto* graphic = _graphic.Get();
    if (!graphic)
        return;
    graphic->SetColor(look.color);
    graphic->SetMaterial(look.material);
}

}  // namespace Orvel::Utils::GuiEffect
