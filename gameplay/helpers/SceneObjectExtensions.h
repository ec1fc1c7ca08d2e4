#pragma once
// Small operations on the scene-object tree shared by gameplay and GUI code: lookups, copies placed under a
// parent, child removal and visiting, hierarchy names, and releasing the material copies of renderers.
//
// Visiting and removing children goes from the last child to the first, so an action may remove the child
// it is given. Removed children are detached at once (the child count drops inside the call) and destroyed
// at the end of the frame.
//
// Materials: a renderer's instances are its own copies ("(Instance)"); shared materials are assets and are
// never destroyed here: ClearRendererMaterials(r, true) only empties the shared slots that hold a copy (a
// "(Clone)" or "(Instance)" material code put there), so no other renderer loses a material it shares.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace SceneObjectExtensions {

using ObjectPredicate = std::function<bool(engine::SceneObject&)>;
using ObjectAction = std::function<void(engine::SceneObject&)>;

// Without includeInactive: the first T on the object or its active children; with it, inactive ones too.
template <class T>
T* GetComponentInChildren(const engine::SceneObject& object, bool includeInactive) {
    return object.GetComponentInChildren<T>(includeInactive);
}

// A copy of `source`, activated, placed under `parent` with a reset local pose; with saveOffsets it keeps the
// template's UI rectangle offsets (minimum and maximum corner offsets).
engine::SceneObject& InstantiateInParent(const engine::SceneObject& source, engine::SceneObject& parent,
                                         bool saveOffests);
engine::SceneObject& InstantiateInParent(const engine::SceneObject& source, engine::Transform& parent,
                                         bool saveOffests);
template <class T>
T* InstantiateInParent(const engine::SceneObject& source, engine::SceneObject& parent, bool saveOffests) {
    return InstantiateInParent(source, parent, saveOffests).GetComponent<T>();
}

// Re-parents under `parent` (null: a scene root) with local rotation identity, position 0 and scale 1.
void InitializeParent(engine::Transform& transform, engine::Transform* parent);

// "Root<sep>Child<sep>Name"; for no transform logs an error and returns none.
std::optional<std::string> GetFullHierarchyName(const engine::Transform* transform,
                                                std::string_view separator);

// Detaches and destroys every direct child whose object satisfies `predicate` (every child without one).
void RemoveAllChildren(engine::Transform& transform, const ObjectPredicate& predicate = {});
// Calls `action` for every direct child whose object satisfies `predicate` (all without one).
void GetChildren(engine::Transform* transform, const ObjectPredicate& predicate, const ObjectAction& action);
template <class T>
void GetChildren(engine::Transform* transform, const std::function<bool(T&)>& predicate,
                 const std::function<void(T&)>& action) {
    if (!transform)
        return;
    auto& object = transform->GetObject();
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        T* component = object.Child(i).GetComponent<T>();
        if (component && (!predicate || predicate(*component)) && action)
            action(*component);
    }
}

inline engine::ui::RectTransform* AsUiRect(const engine::SceneObject& object) {
    return engine::ui::RectOf(object);
}

template <class T>
T& EnsureComponent(engine::SceneObject& object) {
    if (T* existing = object.GetComponent<T>())
        return *existing;
    return object.AddComponent<T>();
}

engine::SceneObject& CreateEmptyChild(engine::SceneObject& parent, std::string name);

// The object's own T components, then those of every descendant depth first in child order (inactive
// ones included). Empty for no object.
template <class T>
std::vector<T*> GetComponentsInChildHierarchy(const engine::SceneObject* object) {
    std::vector<T*> found;
    if (object)
        object->VisitSubtree([&](const engine::SceneObject& o) {
            o.GetComponents(found);
            return true;
        });
    return found;
}

template <class T>
T FixLocalShaders(T source) {
    return source;
}

// Releases the object's own material instances, then destroys it.
void DestroyWithMaterials(engine::SceneObject& object);
// The renderer on the object and every renderer below it: instances, resp. shared copies.
void ClearMaterials(engine::SceneObject& object);
void ClearSharedMaterials(engine::SceneObject& object);
void ClearRendererMaterials(engine::render::MeshRenderer* renderer, bool isShared);
bool checkMaterialIsCloneOrInstance(const engine::render::Material* material);

inline bool GetActive(const engine::SceneObject& object) {
    return object.ActiveInHierarchy();
}

}  // namespace SceneObjectExtensions
