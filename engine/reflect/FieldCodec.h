#pragma once
// How one member type is read from JSON, written back, and copied by Instantiate. Each member type that
// content can set has a FieldCodec specialisation:
//   static constexpr const char* kTypeName;                          (shown in validation messages)
//   static bool Read(const nlohmann::json&, M& out, ReadContext&);    (reports its own errors; false = bad)
//   static nlohmann::json Write(const M&);
//   static void Copy(M& dst, const M& src, CopyContext&);             (default: assignment)
// References to objects, components and assets specialise Copy to remap what points inside a copied tree.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

// What a copy routine knows while copying a tree: how to map originals to their copies. Reference codecs
// ask it; value codecs ignore it.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `original` if it lies inside the copied tree, else `original` itself.
    virtual const void* Remap(const void* original) const { return original; }
};

template <typename M, typename Enable = void>
struct FieldCodec;

// Enums read and write by name. Declare a table once next to the enum:
//   WC_ENUM_NAMES(Quality, {Quality::Low, "Low"}, {Quality::Medium, "Medium"})
template <typename E>
struct EnumNames;

#define WC_ENUM_NAMES(Enum, ...)                                                 \
    template <>                                                                  \
    struct engine::EnumNames<Enum> {                                             \
        static constexpr std::pair<Enum, const char*> kValues[] = {__VA_ARGS__}; \
        static constexpr const char* kName = #Enum;                              \
    }

// Whether `v` is finite in the type it is stored as: 1e39 is a finite double but no float (the narrowing
// would be undefined, in practice infinity).
template <typename F>
bool FitsIn(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<F>::max());
}

namespace detail {
template <typename M>
void DefaultCopy(M& dst, const M& src, CopyContext&) {
    dst = src;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* kTypeName = "a boolean";
    static bool Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(const bool& v) { return v; }
    static void Copy(bool& d, const bool& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <typename I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr const char* kTypeName = "an integer";
    static bool Read(const nlohmann::json& j, I& out, ReadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
                ctx.Error("integer " + j.dump() + " is out of range");
                return false;
            }
            out = static_cast<I>(v);
            return true;
        }
        const auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            (v > 0 &&
             static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
            ctx.Error("integer " + j.dump() + " is out of range");
            return false;
        }
        out = static_cast<I>(v);
        return true;
    }
    static nlohmann::json Write(const I& v) { return v; }
    static void Copy(I& d, const I& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <typename F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr const char* kTypeName = "a number";
    static bool Read(const nlohmann::json& j, F& out, ReadContext& ctx) {
        if (!j.is_number()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        const double v = j.get<double>();
        if (!FitsIn<F>(v)) {
            ctx.Expected("a finite number", j);
            return false;
        }
        out = static_cast<F>(v);
        return true;
    }
    static nlohmann::json Write(const F& v) { return v; }
    static void Copy(F& d, const F& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kTypeName = "a string";
    static bool Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v) { return v; }
    static void Copy(std::string& d, const std::string& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

namespace detail {
// Reads an array of exactly N numbers (or N-1 for colours, whose alpha defaults to 1) into `out`.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n, std::size_t minCount, const char* what,
                ReadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kTypeName = "an array of 2 numbers";
    static bool Read(const nlohmann::json& j, Vec2& out, ReadContext& ctx) {
        float v[2];
        if (!detail::ReadFloats(j, v, 2, 2, kTypeName, ctx))
            return false;
        out = {v[0], v[1]};
        return true;
    }
    static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
    static void Copy(Vec2& d, const Vec2& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kTypeName = "an array of 3 numbers";
    static bool Read(const nlohmann::json& j, Vec3& out, ReadContext& ctx) {
        float v[3];
        if (!detail::ReadFloats(j, v, 3, 3, kTypeName, ctx))
            return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
    static void Copy(Vec3& d, const Vec3& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <>
struct FieldCodec<Color> {
    static constexpr const char* kTypeName = "a colour [r, g, b, a] with channels 0 to 1";
    static bool Read(const nlohmann::json& j, Color& out, ReadContext& ctx);
    static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
    static void Copy(Color& d, const Color& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

// Rotations are authored as Euler degrees [x, y, z] (z, then x, then y) or as a quaternion [x, y, z, w],
// which is normalised.
template <>
struct FieldCodec<Quat> {
    static constexpr const char* kTypeName = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    static bool Read(const nlohmann::json& j, Quat& out, ReadContext& ctx);
    static nlohmann::json Write(const Quat& q) {
        const Vec3 e = q.EulerAngles();
        return {e.x, e.y, e.z};
    }
    static void Copy(Quat& d, const Quat& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kTypeName = EnumNames<E>::kName;
    static bool Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        if (j.is_string()) {
            const std::string name = j.get<std::string>();
            for (const auto& [value, text] : EnumNames<E>::kValues) {
                if (name == text) {
                    out = value;
                    return true;
                }
            }
        }
        std::string names;
        for (const auto& [value, text] : EnumNames<E>::kValues) {
            names += names.empty() ? "" : ", ";
            names += text;
        }
        ctx.Expected(std::string("one of ") + names, j);
        return false;
    }
    static nlohmann::json Write(const E& v) {
        for (const auto& [value, text] : EnumNames<E>::kValues) {
            if (value == v)
                return text;
        }
        return static_cast<std::int64_t>(v);
    }
    static void Copy(E& d, const E& s, CopyContext& c) { detail::DefaultCopy(d, s, c); }
};

template <typename M>
struct FieldCodec<std::vector<M>> {
    static constexpr const char* kTypeName = "an array";
    static bool Read(const nlohmann::json& j, std::vector<M>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        std::vector<M> items(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            ok = FieldCodec<M>::Read(j[i], items[i], ctx) && ok;
        }
        if (ok)
            out = std::move(items);
        return ok;
    }
    static nlohmann::json Write(const std::vector<M>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const M& m : v)
            a.push_back(FieldCodec<M>::Write(m));
        return a;
    }
    static void Copy(std::vector<M>& d, const std::vector<M>& s, CopyContext& c) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            FieldCodec<M>::Copy(d[i], s[i], c);
    }
};

}  // namespace engine
