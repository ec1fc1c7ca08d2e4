#pragma once
// A material: a shader name and named properties, the way authored content and game code address them
// ("_Color", "_Color2", "_EmissionColor", "_Cutoff", ...).
//
// Which properties a material has: every property its shader requires (with the shader's default value),
// plus every property set on it. Optional shader properties (the second tone "_Color2" of "Lit") exist only
// once content or code sets them, so HasProperty("_Color2") tells a two-tone body from a plain one.
//
// Copies: MakeInstance() is the per-renderer copy "<name> (Instance)" a renderer makes when asked for its own
// material; MakeClone() is an instantiated copy "<name>(Clone)". Both copy every property; neither shares
// state with the original.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vector.h"
#include "engine/render/Handles.h"
#include "engine/render/ShaderCatalog.h"

namespace engine::render {

using MaterialValue = std::variant<float, Color, Vec4, Mat4, TextureHandle>;

class Material {
public:
    // Throws std::invalid_argument naming the shader when it is not one of the catalog's shaders.
    Material(std::string name, std::string_view shader);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const ShaderInfo& Shader() const { return *shader_; }
    const std::string& ShaderName() const { return shader_->name; }

    bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }

    void SetFloat(std::string_view property, float value) { Set(property, value); }
    void SetColor(std::string_view property, Color value) { Set(property, value); }
    void SetVector(std::string_view property, Vec4 value) { Set(property, value); }
    void SetMatrix(std::string_view property, const Mat4& value) { Set(property, value); }
    void SetTexture(std::string_view property, TextureHandle value) { Set(property, value); }

    // A missing property, or one of another kind, reads as the fallback (white, zero, none).
    float GetFloat(std::string_view property, float fallback = 0) const;
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;
    Vec4 GetVector(std::string_view property, Vec4 fallback = {}) const;
    Mat4 GetMatrix(std::string_view property) const;
    TextureHandle GetTexture(std::string_view property) const;

    // "_Color" and "_MainTex", the properties most code means when it says "the colour"/"the texture".
    Color GetMainColor() const { return GetColor("_Color"); }
    TextureHandle GetMainTexture() const { return GetTexture("_MainTex"); }

    Material MakeInstance() const;
    Material MakeClone() const;

    struct Property {
        std::string name;
        MaterialValue value;
    };
    const std::vector<Property>& Properties() const { return properties_; }

private:
    const MaterialValue* Find(std::string_view property) const;
    void Set(std::string_view property, MaterialValue value);
    Material Renamed(std::string name) const;

    std::string name_;
    const ShaderInfo* shader_;
    std::vector<Property> properties_;  // few per material; a flat list beats a map here
};

}  // namespace engine::render
