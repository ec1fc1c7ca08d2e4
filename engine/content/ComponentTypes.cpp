/*
 * Keeps the component types and transform kinds that content can name, and finds them by name,
 * block key or type. Registration goes through AddEntry or AddTransform, which refuse duplicates
 * by exception before anything is stored. The lookups scan in registration order and return null
 * when nothing matches. Entries live in deques that only grow at the end, so pointers and
 * references to them stay valid as more are registered.
 */
#include "engine/content/ComponentTypes.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// The authored form of a plain transform's local pose.
struct TransformBlock {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    static void DescribeFields(FieldTable<TransformBlock>& f) {
        f.Field("position", &TransformBlock::position)
            .Field("rotation", &TransformBlock::rotation)
            .Field("scale", &TransformBlock::scale);
    }
};
}  // namespace

const ActionInfo* ComponentType::FindAction(std::string_view actionName) const {
    for (const ActionInfo& a : actions) {
        if (a.name == actionName)
            return &a;
    }
    return nullptr;
}

ComponentTypes::ComponentTypes() {
    RegisterTransform<Transform>(
        "transform",
        [](Transform& t, const nlohmann::json& j, ReadContext& ctx) {
            TransformBlock block;
            // The block is read in full before the transform is touched, so a failed read leaves
            // its pose unchanged.
            if (!FieldsOf<TransformBlock>().ReadObject(&block, j, ctx))
                return false;
            t.SetLocalPosition(block.position);
            t.SetLocalRotation(block.rotation);
            t.SetLocalScale(block.scale);
            return true;
        },
        [](Transform&, const Transform&, CopyContext&) {});
}

// Returns an entry with only name and type set; Register fills in the fields and the add function.
ComponentType& ComponentTypes::AddEntry(std::string name, const TypeInfo& type) {
    if (Find(name))
        throw std::logic_error("component type name \"" + name + "\" is registered twice");
    if (FindByType(type))
        throw std::logic_error("component type " + type.FullName() + " is registered twice");
    ComponentType& entry = _types.emplace_back();
    entry.name = std::move(name);
    entry.type = &type;
    return entry;
}

// Needs entry.fields to be set already, as it is dereferenced without a check.
void ComponentTypes::CheckFieldNames(const ComponentType& entry) {
    for (const FieldInfo& f : entry.fields->Fields()) {
        if (f.name == "type" || f.name == "enabled")
            throw std::logic_error("component type \"" + entry.name + "\" has a field named \"" + f.name +
                                   "\", which is the component object's own key");
    }
}

void ComponentTypes::AddTransform(TransformKind kind) {
    // Both keys must be unique because kinds are looked up either way, by block key or by type.
    if (FindTransformBlock(kind.blockKey))
        throw std::logic_error("transform block \"" + kind.blockKey + "\" is registered twice");
    if (FindTransformType(*kind.type))
        throw std::logic_error("transform type " + kind.type->FullName() + " is registered twice");
    _transforms.push_back(std::move(kind));
}

const ComponentType* ComponentTypes::Find(std::string_view name) const {
    for (const ComponentType& t : _types) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const ComponentType* ComponentTypes::FindByType(const TypeInfo& type) const {
    for (const ComponentType& t : _types) {
        // Types are compared by address, which relies on each type having a single TypeInfo
        // object.
        if (t.type == &type)
            return &t;
    }
    return nullptr;
}

// Searches depth first, finishing one base and its ancestors before trying the next. If C derives
// from B and B from A, and only A is registered, a lookup for C misses C and B and returns A's
// entry.
const ComponentType* ComponentTypes::FindForType(const TypeInfo& type) const {
    if (const ComponentType* exact = FindByType(type))
        return exact;
    for (TypeInfo::Getter base : type.Bases()) {
        if (const ComponentType* found = FindForType(base()))
            return found;
    }
    return nullptr;
}

const TransformKind* ComponentTypes::FindTransformBlock(std::string_view blockKey) const {
    for (const TransformKind& k : _transforms) {
        if (k.blockKey == blockKey)
            return &k;
    }
    return nullptr;
}

const TransformKind* ComponentTypes::FindTransformType(const TypeInfo& type) const {
    for (const TransformKind& k : _transforms) {
        if (k.type == &type)
            return &k;
    }
    return nullptr;
}

}  // namespace engine
