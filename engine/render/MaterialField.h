#pragma once
// Shared material references as component fields: copies share the material. Materials are assets; until
// the content loader reads them, content cannot name one (an error), code sets them.
#include <memory>

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Material.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const render::Material>> {
    static constexpr const char* kTypeName = "a material path";
    static bool Read(const nlohmann::json& j, std::shared_ptr<const render::Material>& out,
                     ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        ctx.Error("material references can only be read by the content loader");
        return false;
    }
    static nlohmann::json Write(const std::shared_ptr<const render::Material>& m) {
        return m ? nlohmann::json(m->Name()) : nlohmann::json();
    }
    static void Copy(std::shared_ptr<const render::Material>& d,
                     const std::shared_ptr<const render::Material>& s, CopyContext&) {
        d = s;
    }
};

}  // namespace engine
