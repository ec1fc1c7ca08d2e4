/*
 * Reads float arrays, colours and quaternions from JSON. The codecs have ReadFloats fill a local
 * buffer and assign the result only once their checks pass, so a failed read leaves the target
 * untouched.
 */
#include "engine/reflect/FieldCodec.h"

namespace engine {

namespace detail {
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n, std::size_t minCount, const char* what,
                ReadContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > n) {
        ctx.Expected(what, j);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !FitsIn<float>(j[i].get<double>())) {
            ctx.Expected(what, j);
            return false;
        }
        // Elements before a bad one are already written when the read fails, so callers pass a
        // scratch buffer.
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    // The preset 1 survives as alpha when only three channels are given.
    float v[4] = {1, 1, 1, 1};
    if (!detail::ReadFloats(j, v, 4, 3, kTypeName, ctx))
        return false;
    for (float c : v) {
        if (c < 0 || c > 1) {
            ctx.Expected(kTypeName, j);
            return false;
        }
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& out, ReadContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    if (!detail::ReadFloats(j, v, 4, 3, kTypeName, ctx))
        return false;
    if (j.size() == 3) {
        out = Quat::Euler(v[0], v[1], v[2]);
        return true;
    }
    const Quat q{v[0], v[1], v[2], v[3]};
    // Checked before normalising, which would divide by a length near zero.
    if (q.Norm() < 1e-6f) {
        ctx.Error("a quaternion must not be zero");
        return false;
    }
    out = q.Normalized();
    return true;
}

}  // namespace engine
