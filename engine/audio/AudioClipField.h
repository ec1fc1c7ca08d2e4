#pragma once
// Clip references as component fields: copies share the clip. Clips are assets; until the content loader
// reads them, content cannot name one (an error), code sets them.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const audio::AudioClip>> {
    static constexpr const char* kTypeName = "a sound path";
    static bool Read(const nlohmann::json& j, std::shared_ptr<const audio::AudioClip>& out,
                     ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        ctx.Error("sound references can only be read by the content loader");
        return false;
    }
    static nlohmann::json Write(const std::shared_ptr<const audio::AudioClip>& c) {
        return c ? nlohmann::json(c->name) : nlohmann::json();
    }
    static void Copy(std::shared_ptr<const audio::AudioClip>& d,
                     const std::shared_ptr<const audio::AudioClip>& s, CopyContext&) {
        d = s;
    }
};

}  // namespace engine
