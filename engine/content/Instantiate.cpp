/*
 * Copies an object tree in two passes and then attaches it. The first pass creates every object
 * and component and records which copy belongs to which original; the second copies transform
 * extras and component fields, using that record to redirect references. The order matters because
 * a field may point to an object that comes later in the tree. Registration is checked before
 * anything is created, and later steps rely on it by using the looked-up types without a null
 * test. Attaching comes last, when the copy is complete.
 */
#include "engine/content/Instantiate.h"

#include <unordered_map>

#include "engine/content/ComponentTypes.h"

namespace engine {

namespace {
// Maps originals to copies. An address that was never recorded comes back unchanged, which is how
// references out of the tree are kept.
class TreeCopy final : public CopyContext {
public:
    const void* Remap(const void* original) const override {
        const auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }
    void Map(const EngineObject& original, const EngineObject& copy) {
        // Keys are addresses of the EngineObject base, the same form CopyKey produces for handles;
        // a pointer to another base of the object could differ and miss the entry.
        _map[static_cast<const void*>(&original)] = static_cast<const void*>(&copy);
    }

private:
    std::unordered_map<const void*, const void*> _map;
};

struct Pair {
    const Component* original;
    Component* copy;
    const ComponentType* type;
};

// Goes through inactive and nested objects alike before any copy exists. The component loop starts
// at 1 because the transform is checked separately, through its own lookup.
void CheckCopyable(const ComponentTypes& types, const SceneObject& original) {
    original.VisitSubtree([&](const SceneObject& o) {
        if (!types.FindTransformType(o.GetTransform().GetType()))
            throw std::invalid_argument("Instantiate: transform type " +
                                        o.GetTransform().GetType().FullName() + " of \"" +
                                        std::string(o.Name()) + "\" is not registered");
        const auto components = o.Components();
        for (std::size_t i = 1; i < components.size(); ++i) {
            if (!types.FindByType(components[i]->GetType()))
                throw std::invalid_argument("Instantiate: component type " +
                                            components[i]->GetType().FullName() + " on \"" +
                                            std::string(o.Name()) + "\" is not registered");
        }
        return true;
    });
}

// Creates the objects recursively, parent before children, and appends each component to
// `components` for the field pass. Fields are not copied yet, since `map` is complete only when
// the outermost call returns.
std::unique_ptr<SceneObject> CopyObjects(Runtime& runtime, const ComponentTypes& types,
                                         const SceneObject& original, TreeCopy& map,
                                         std::vector<Pair>& components) {
    const Transform& srcTransform = original.GetTransform();
    const TransformKind* kind = types.FindTransformType(srcTransform.GetType());
    auto copy = kind->createDormant(runtime, std::string(original.Name()));
    copy->SetActive(original.ActiveSelf());
    copy->SetLayer(original.Layer());
    copy->SetTag(original.Tag());
    Transform& t = copy->GetTransform();
    t.SetLocalPosition(srcTransform.LocalPosition());
    t.SetLocalRotation(srcTransform.LocalRotation());
    t.SetLocalScale(srcTransform.LocalScale());
    map.Map(original, *copy);
    map.Map(srcTransform, t);
    const auto src = original.Components();
    for (std::size_t i = 1; i < src.size(); ++i) {
        const ComponentType* type = types.FindByType(src[i]->GetType());
        Component& c = type->add(*copy);
        c.SetEnabled(src[i]->Enabled());
        map.Map(*src[i], c);
        components.push_back({src[i].get(), &c, type});
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i)
        copy->AddChild(CopyObjects(runtime, types, original.Child(i), map, components));
    return copy;
}

// Pairs children by index, which works because CopyObjects added them in the original's order.
// Must run after the whole tree is mapped, as the extra transform data may hold references too.
void CopyTransforms(const ComponentTypes& types, const SceneObject& original, SceneObject& copy,
                    TreeCopy& map) {
    types.FindTransformType(original.GetTransform().GetType())
        ->copyExtra(copy.GetTransform(), original.GetTransform(), map);
    for (std::size_t i = 0; i < original.ChildCount(); ++i)
        CopyTransforms(types, original.Child(i), copy.Child(i), map);
}
}  // namespace

std::unique_ptr<SceneObject> CopyTree(Runtime& runtime, const SceneObject& original) {
    if (&original.GetRuntime() != &runtime)
        throw std::invalid_argument("Instantiate: \"" + std::string(original.Name()) +
                                    "\" belongs to another runtime");
    const ComponentTypes& types = *runtime.Holder<ComponentTypes>();
    CheckCopyable(types, original);
    // Pass 1 creates every object and component so that pass 2 can remap references anywhere in the tree.
    TreeCopy map;
    std::vector<Pair> components;
    auto copy = CopyObjects(runtime, types, original, map, components);
    CopyTransforms(types, original, *copy, map);
    for (const Pair& p : components)
        p.type->fields->CopyObject(p.copy, p.original, map);
    return copy;
}

SceneObject& Instantiate(Runtime& runtime, const SceneObject& original, SceneObject* parent) {
    auto copy = CopyTree(runtime, original);
    if (parent)
        return parent->AddChild(std::move(copy));
    return runtime.ActiveScene().AddRoot(std::move(copy));
}

// The pose is set before attaching, so creation and enable steps already see the final position.
// The local scale is left as copied.
SceneObject& Instantiate(Runtime& runtime, const SceneObject& original, SceneObject* parent, Vec3 position,
                         Quat rotation) {
    auto copy = CopyTree(runtime, original);
    Transform& t = copy->GetTransform();
    if (parent) {
        const Transform& p = parent->GetTransform();
        // Converts the world pose to the parent's space. With an unrotated, unscaled parent at
        // (10, 0, 0), position (12, 0, 0) becomes local (2, 0, 0); with a parent turned 90 degrees
        // and 120 wanted about the same axis, the local turn is 30.
        t.SetLocalPosition(p.InverseTransformPoint(position));
        t.SetLocalRotation(p.Rotation().Inverse() * rotation);
        return parent->AddChild(std::move(copy));
    }
    // A root has no parent, so its local pose is its world pose.
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    return runtime.ActiveScene().AddRoot(std::move(copy));
}

}  // namespace engine
