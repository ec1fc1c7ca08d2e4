#pragma once
// Field codecs for render types that components keep as fields, so Instantiate's copy routine copies them.
//
//  TextureHandle   a camera's target texture. Render textures are made by code at run time, so content can
//                  only write null; copies share the texture (two cameras may render into one target).
//  PrimitiveType   by the names content uses: "cube", "sphere", "capsule", "cylinder", "quad".
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Handles.h"
#include "engine/render/Primitives.h"

WC_ENUM_NAMES(engine::render::PrimitiveType, {engine::render::PrimitiveType::Cube, "cube"},
              {engine::render::PrimitiveType::Sphere, "sphere"},
              {engine::render::PrimitiveType::Capsule, "capsule"},
              {engine::render::PrimitiveType::Cylinder, "cylinder"},
              {engine::render::PrimitiveType::Quad, "quad"});

namespace engine {

template <>
struct FieldCodec<render::TextureHandle> {
    static constexpr const char* kTypeName = "null (render textures are created by code)";
    static bool Read(const nlohmann::json& j, render::TextureHandle& out, ReadContext& ctx) {
        if (!j.is_null()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        out = {};
        return true;
    }
    static nlohmann::json Write(const render::TextureHandle&) { return nullptr; }
    static void Copy(render::TextureHandle& d, const render::TextureHandle& s, CopyContext&) { d = s; }
};

}  // namespace engine
