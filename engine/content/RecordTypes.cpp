/*
 * Keeps the registry of record types and loads record files through it. The file's "type" string
 * selects an entry, whose functions create a default value, fill its fields and wrap it as an
 * asset. Each failure returns an empty asset.
 */
#include "engine/content/RecordTypes.h"

#include "engine/content/ReadServices.h"
#include "engine/core/Runtime.h"

namespace engine {

// Name and C++ type must both be new. The deque keeps its elements in place as it grows, so
// pointers from Find stay valid.
void RecordTypes::Add(RecordType type) {
    for (const RecordType& t : _types) {
        if (t.name == type.name || t.type == type.type)
            throw std::logic_error("record type \"" + type.name + "\" is registered twice");
    }
    _types.push_back(std::move(type));
}

const RecordType* RecordTypes::Find(std::string_view name) const {
    for (const RecordType& t : _types) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

LoadedAsset RecordTypes::Load(AssetLoad& load) const {
    const auto json = load.ReadJson();
    if (!json)
        return {};
    // The tree is null, so object references and event bindings in a record are reported as
    // errors.
    ReadServices services{&load.GetRuntime(), &load.GetAssets(), nullptr};
    ReadContext ctx(load.File(), load.Errors(), &services);
    if (!json->is_object()) {
        ctx.Expected("a record object {\"type\": ..., fields...}", *json);
        return {};
    }
    const auto typeIt = json->find("type");
    if (typeIt == json->end() || !typeIt->is_string()) {
        ReadContext::Scope scope(ctx, "type");
        ctx.Error("a record needs its type name as a string");
        return {};
    }
    const RecordType* type = Find(typeIt->get<std::string>());
    if (!type) {
        ReadContext::Scope scope(ctx, "type");
        ctx.Error("unknown record type \"" + typeIt->get<std::string>() + "\"");
        return {};
    }
    std::shared_ptr<void> value = type->make();
    if (!type->fields->ReadObject(value.get(), *json, ctx, {"type"}))
        return {};
    return type->wrap(std::move(value));
}

}  // namespace engine
