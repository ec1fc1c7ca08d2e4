/*
 * Keeps a constant table of shader descriptions and hands out pointers and spans into it, which
 * can be held without copying because the table and the property arrays it refers to live for the
 * whole program.
 */
#include "engine/render/ShaderCatalog.h"

#include <array>

namespace engine::render {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A `true` as second value selects the variant's bool, a texture slot; the third value, set for
// _Color2 alone, is `optional`.
const ShaderProperty kLit[] = {
    {"_Color", kWhite}, {"_EmissionColor", kBlack}, {"_MainTex", true}, {"_Color2", kWhite, true}};
const ShaderProperty kUnlit[] = {{"_Color", kWhite}, {"_MainTex", true}};
const ShaderProperty kGlow[] = {
    {"_Color", kWhite}, {"_EmissionColor", kBlack}, {"_GlowStrength", 1.f}, {"_MainTex", true}};
const ShaderProperty kCrack[] = {
    {"_Color", kWhite}, {"_RadiusInner", 0.1f}, {"_Cutoff", 1.f}, {"_MainTex", true}};
const ShaderProperty kParticles[] = {{"_Color", kWhite}, {"_MainTex", true}};
const ShaderProperty kUi[] = {{"_Color", kWhite}, {"_MainTex", true}};
const ShaderProperty kUiDesaturate[] = {{"_Color", kWhite}, {"_MainTex", true}, {"_Desaturate", 1.f}};

// The count in the type must grow with the rows; a count above the number of rows leaves entries
// with empty names.
const std::array<ShaderInfo, 8> kShaders = {{
    {"Lit", ShaderKind::Lit, kLit},
    {"Unlit", ShaderKind::Unlit, kUnlit},
    {"Glow", ShaderKind::Glow, kGlow},
    {"Crack", ShaderKind::Crack, kCrack},
    {"ParticlesAdditive", ShaderKind::ParticlesAdditive, kParticles},
    {"ParticlesAlpha", ShaderKind::ParticlesAlpha, kParticles},
    {"UI/Default", ShaderKind::UiDefault, kUi},
    {"UI/Desaturate", ShaderKind::UiDesaturate, kUiDesaturate},
}};

}  // namespace

const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& s : kShaders) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

std::span<const ShaderInfo> AllShaders() {
    return kShaders;
}

}  // namespace engine::render
