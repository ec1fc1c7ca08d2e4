#pragma once
// The shaders content may name, with the properties each one reads. A backend implements every entry; the
// headless build uses the table alone (materials, property queries).
//
//  "Lit"               soft (half-Lambert) shading: _Color, _EmissionColor, _MainTex; optional _Color2, the
//                      second tone of a two-tone body (lower half in object space, blended softly at y = 0).
//  "Unlit"             _Color * _MainTex, no lighting.
//  "Glow"              lit-up obstacles: lit _Color plus _EmissionColor * _GlowStrength and a rim glow.
//  "Crack"             lit _Color with procedural cracks: none at _Cutoff 1, growing from radius
//                      _RadiusInner outwards as _Cutoff falls towards 0.
//  "ParticlesAdditive" camera-facing quads, _MainTex * _Color * particle colour, added to the target.
//  "ParticlesAlpha"    the same, alpha blended.
//  "UI/Default"        canvas quads: _MainTex * _Color * vertex colour, alpha blended.
//  "UI/Desaturate"     as UI/Default, mixed towards grey by _Desaturate (0 = full colour, 1 = grey).
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Vector.h"

namespace engine::render {

enum class ShaderKind { Lit, Unlit, Glow, Crack, ParticlesAdditive, ParticlesAlpha, UiDefault, UiDesaturate };

struct ShaderProperty {
    std::string_view name;
    std::variant<float, Color, bool> defaultValue;  // bool: a texture slot (no default texture = white)
    bool optional = false;                          // present only once set
};

struct ShaderInfo {
    std::string name;
    ShaderKind kind;
    std::span<const ShaderProperty> properties;
};

// nullptr when no shader has that name.
const ShaderInfo* FindShader(std::string_view name);
std::span<const ShaderInfo> AllShaders();

}  // namespace engine::render
