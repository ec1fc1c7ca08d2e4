#pragma once
// The one field table per type that loading, Instantiate's copies and validation share.
//
// A type that content can author (a component or a plain record) describes its serialisable fields once:
//
//   struct CoreConfig {
//       int levelRewardsCount = 10;
//       float gravity = -30;
//       static void DescribeFields(engine::FieldTable<CoreConfig>& f) {
//           f.Field("levelRewardsCount", &CoreConfig::levelRewardsCount).Field("gravity",
//           &CoreConfig::gravity);
//       }
//   };
//
// Defaults are the members' initial values: a field the file does not give keeps it. FieldsOf<T>() builds
// the table on first use; it is immutable afterwards (a type descriptor, not state). A record type with a
// DescribeFields can itself be a field (nested records and lists of records).
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::string typeName;
    nlohmann::json defaultValue;  // the member's value in a default-constructed object (null if none)
    std::function<bool(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* object)> write;
    std::function<void(void* dst, const void* src, CopyContext& ctx)> copy;
    // Content must give the field, not null, and (for a list) with no null element: a field the object
    // cannot work without, such as a record a manager's set-up needs. Checked when content is read.
    bool required = false;
};

class TypeFields {
public:
    const std::vector<FieldInfo>& Fields() const { return _fields; }
    const FieldInfo* Find(std::string_view name) const {
        for (const FieldInfo& f : _fields) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }

    // Reads the members of a JSON object into `object`. Members named in `ignored` belong to the caller
    // (e.g. "type" of a component); any other member without a field is an error. Returns false on error;
    // fields that read well are set even then, so the caller decides whether to keep the object.
    bool ReadObject(void* object, const nlohmann::json& j, ReadContext& ctx,
                    std::initializer_list<std::string_view> ignored = {}) const;
    nlohmann::json WriteObject(const void* object) const;
    void CopyObject(void* dst, const void* src, CopyContext& ctx) const;

    std::vector<FieldInfo>& MutableFields() { return _fields; }

private:
    std::vector<FieldInfo> _fields;
};

template <typename T>
class FieldTable {
public:
    explicit FieldTable(TypeFields& fields) : _fields(fields) {}

    template <typename M, typename C>
    FieldTable& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the described type or a base");
        FieldInfo info;
        info.name = std::move(name);
        info.typeName = FieldCodec<M>::kTypeName;
        if constexpr (std::is_default_constructible_v<T>) {
            const T probe{};
            info.defaultValue = FieldCodec<M>::Write(static_cast<const C&>(probe).*member);
        }
        info.read = [member](void* o, const nlohmann::json& j, ReadContext& ctx) {
            return FieldCodec<M>::Read(j, static_cast<T*>(o)->*member, ctx);
        };
        info.write = [member](const void* o) {
            return FieldCodec<M>::Write(static_cast<const T*>(o)->*member);
        };
        info.copy = [member](void* d, const void* s, CopyContext& ctx) {
            FieldCodec<M>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, ctx);
        };
        _fields.MutableFields().push_back(std::move(info));
        return *this;
    }

    // Marks the field described last as required (see FieldInfo::required).
    FieldTable& Required() {
        _fields.MutableFields().back().required = true;
        return *this;
    }

    // Includes the fields of a base class that describes its own.
    template <typename B>
    FieldTable& Base() {
        static_assert(std::is_base_of_v<B, T>);
        FieldTable<B> base(_fields);
        B::DescribeFields(base);
        return *this;
    }

private:
    TypeFields& _fields;
};

template <typename T>
concept DescribesFields = requires(FieldTable<T>& f) {
    T::DescribeFields(f);
};

template <DescribesFields T>
const TypeFields& FieldsOf() {
    static const TypeFields fields = [] {
        TypeFields built;
        FieldTable<T> table(built);
        T::DescribeFields(table);
        return built;
    }();
    return fields;
}

// Nested records: a field whose type describes its own fields reads from a JSON object.
template <DescribesFields R>
struct FieldCodec<R> {
    static constexpr const char* kTypeName = "an object";
    static bool Read(const nlohmann::json& j, R& out, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.Expected(kTypeName, j);
            return false;
        }
        // Read in place: reference fields inside the record register where to write their target once the
        // whole file exists, so the record must not move. A file with errors is discarded as a whole.
        return FieldsOf<R>().ReadObject(&out, j, ctx);
    }
    static nlohmann::json Write(const R& v) { return FieldsOf<R>().WriteObject(&v); }
    static void Copy(R& d, const R& s, CopyContext& ctx) { FieldsOf<R>().CopyObject(&d, &s, ctx); }
};

}  // namespace engine
