/*
 * Stores a material's properties as a flat list of named variants. The constructor seeds the list
 * with the shader's required properties, Set replaces or appends, and the typed getters all go
 * through Find, then check which kind the value holds. Copies differ from their source only in
 * name.
 */
#include "engine/render/Material.h"

#include <stdexcept>

namespace engine::render {

Material::Material(std::string name, std::string_view shader)
    : name_(std::move(name)), shader_(FindShader(shader)) {
    if (shader_ == nullptr) {
        // The message reads name_, because the parameter `name` has already been moved from.
        throw std::invalid_argument("material \"" + name_ + "\": unknown shader \"" + std::string(shader) +
                                    "\"");
    }
    for (const ShaderProperty& p : shader_->properties) {
        // Leaving optional properties out keeps HasProperty false for them until something sets
        // them.
        if (p.optional) {
            continue;
        }
        // A default that is neither a float nor a colour stays this empty texture handle.
        MaterialValue value = TextureHandle{};
        if (const float* f = std::get_if<float>(&p.defaultValue)) {
            value = *f;
        } else if (const Color* c = std::get_if<Color>(&p.defaultValue)) {
            value = *c;
        }
        properties_.push_back({std::string(p.name), value});
    }
}

// The pointer goes into properties_, so it holds only until Set appends a new property.
const MaterialValue* Material::Find(std::string_view property) const {
    for (const Property& p : properties_) {
        if (p.name == property) {
            return &p.value;
        }
    }
    return nullptr;
}

// The new value may be of another kind than the old one. Names the shader does not know are
// appended too, without an error.
void Material::Set(std::string_view property, MaterialValue value) {
    for (Property& p : properties_) {
        if (p.name == property) {
            p.value = value;
            return;
        }
    }
    properties_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const MaterialValue* v = Find(property);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    const MaterialValue* v = Find(property);
    if (v == nullptr) {
        return fallback;
    }
    if (const Color* c = std::get_if<Color>(v)) {
        return *c;
    }
    // After SetVector("_Color", {1, 0, 0, 1}), GetColor("_Color") gives opaque red.
    if (const Vec4* c = std::get_if<Vec4>(v)) {  // colours and vectors are interchangeable, as in content
        return {c->x, c->y, c->z, c->w};
    }
    return fallback;
}

Vec4 Material::GetVector(std::string_view property, Vec4 fallback) const {
    const MaterialValue* v = Find(property);
    if (v == nullptr) {
        return fallback;
    }
    if (const Vec4* x = std::get_if<Vec4>(v)) {
        return *x;
    }
    if (const Color* c = std::get_if<Color>(v)) {
        return {c->r, c->g, c->b, c->a};
    }
    return fallback;
}

// Unlike the other getters this takes no fallback: a missing property or another kind reads as
// identity.
Mat4 Material::GetMatrix(std::string_view property) const {
    const MaterialValue* v = Find(property);
    const Mat4* m = v ? std::get_if<Mat4>(v) : nullptr;
    return m ? *m : Mat4::Identity();
}

TextureHandle Material::GetTexture(std::string_view property) const {
    const MaterialValue* v = Find(property);
    const TextureHandle* t = v ? std::get_if<TextureHandle>(v) : nullptr;
    return t ? *t : TextureHandle{};
}

// The copy owns its property list, but texture handles are copied as ids, so both materials name
// the same textures.
Material Material::Renamed(std::string name) const {
    Material copy = *this;
    copy.name_ = std::move(name);
    return copy;
}

Material Material::MakeInstance() const {
    return Renamed(name_ + " (Instance)");
}

Material Material::MakeClone() const {
    return Renamed(name_ + "(Clone)");
}

}  // namespace engine::render
