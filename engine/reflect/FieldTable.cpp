/*
 * Reads, writes and copies an object through its type's field table, calling each field's stored
 * function on untyped pointers, so the object must be of the type the table describes. Reading
 * goes first over the JSON's members and then over the required fields, and continues after a bad
 * field so that one read can report several errors.
 */
#include "engine/reflect/FieldTable.h"

#include "engine/reflect/JsonText.h"

namespace engine {

bool TypeFields::ReadObject(void* object, const nlohmann::json& j, ReadContext& ctx,
                            std::initializer_list<std::string_view> ignored) const {
    if (!j.is_object()) {
        ctx.Expected("an object", j);
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ignored.begin(), ignored.end(), key) != ignored.end())
            continue;
        const FieldInfo* field = Find(key);
        // An unknown key may be as long as the file: the message shows only its start.
        ReadContext::Scope scope(ctx, field ? key : CutForMessage(key));
        if (!field) {
            ctx.Error("unknown field \"" + CutForMessage(key) + "\"");
            ok = false;
            continue;
        }
        try {
            // The read stands left of && so that an earlier failure does not skip it.
            ok = field->read(object, it.value(), ctx) && ok;
        } catch (const std::exception& e) {
            // A codec or a field's own check that throws still yields a content error at this field.
            ctx.Error(e.what());
            ok = false;
        }
    }
    for (const FieldInfo& field : _fields) {
        if (!field.required)
            continue;
        // The first pass visits just the keys that are present, so an absent field shows up only
        // here; null counts as absent.
        const auto member = j.find(field.name);
        if (member == j.end() || member->is_null()) {
            ReadContext::Scope scope(ctx, field.name);
            ctx.Error("required: expected " + field.typeName + ", none given");
            ok = false;
            continue;
        }
        if (!member->is_array())
            continue;
        // Reports each null entry by its index: [a, null, b] gives one error, at index 1.
        for (std::size_t i = 0; i < member->size(); ++i) {
            if (!(*member)[i].is_null())
                continue;
            ReadContext::Scope scope(ctx, field.name);
            ReadContext::Scope element(ctx, i);
            ctx.Error("required: an entry cannot be null");
            ok = false;
        }
    }
    return ok;
}

nlohmann::json TypeFields::WriteObject(const void* object) const {
    nlohmann::json j = nlohmann::json::object();
    // Fields that still hold their default are written too.
    for (const FieldInfo& f : _fields)
        j[f.name] = f.write(object);
    return j;
}

void TypeFields::CopyObject(void* dst, const void* src, CopyContext& ctx) const {
    // Members without a field entry are not copied and keep the value dst already has; ctx lets
    // reference codecs remap pointers into the copied tree.
    for (const FieldInfo& f : _fields)
        f.copy(dst, src, ctx);
}

}  // namespace engine
