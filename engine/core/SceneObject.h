#pragma once
// Scene objects: a name, an own active flag, a layer (0-31), a tag, ordered children and ordered components.
// The first component is always the object's Transform (or a subclass of it such as the UI's RectTransform).
//
// Objects are created through the Runtime: `runtime.CreateObject(name, parent)` for a live object in the
// active scene (or under `parent`), `runtime.CreateDormant(name)` for a dormant tree (a template: in no
// scene, running no lifecycle step, invisible to searches) that a later AddRoot/AddChild activates.
// Construction and activation are separate on purpose: content loading and Instantiate build a whole dormant
// tree with its fields set, then activate it in one go (creation steps of the whole tree, then enable steps).
//
// Transform extension point: `CreateObject<RectTransform>(...)` creates the object with that transform type,
// and `AddComponent<T>()` with T derived from Transform replaces the object's plain transform by a T,
// keeping its local pose (handles to the old transform read as empty afterwards).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public EngineObject {
    ENGINE_TYPE(SceneObject, EngineObject)

public:
    ~SceneObject() override;

    std::string_view Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    // Throws std::out_of_range for a layer outside 0..31.
    void SetLayer(int layer);

    // --- activity ---------------------------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    // Activating runs the creation steps of every new component of the subtree, then the enable steps;
    // deactivating runs the disable steps at once and stops the components' routines.
    void SetActive(bool active);
    // Itself and every ancestor active, and in a scene (a dormant tree is never active in the hierarchy).
    bool ActiveInHierarchy() const;
    // Itself and every ancestor active, ignoring whether the tree is in a scene (used by searches).
    bool ActiveInTree() const;
    bool IsDormant() const;
    bool IsDestroyPending() const { return _destroyPending; }

    // --- hierarchy --------------------------------------------------------------------------------------
    Transform& GetTransform() const { return *_transform; }
    SceneObject* Parent() const { return _parent; }
    SceneObject& Root();
    // The scene of its root; null for a dormant tree.
    Scene* GetScene() const;
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(std::size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves the object under `parent` (null: a root of its current scene), as the last child. With
    // `keepWorldPose` the world position, rotation and scale stay as they were; otherwise the local ones.
    // Moving a live object into a dormant tree (or out of one) deactivates (activates) it accordingly.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // Takes ownership of a dormant (or detached) tree and attaches it as the last child.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child, bool keepWorldPose = false);
    bool IsChildOf(const SceneObject& ancestor) const;
    // The descendant at a "/"-separated path of child names ("Panel/Button"), or null.
    SceneObject* Find(std::string_view path) const;

    // --- components -------------------------------------------------------------------------------------
    // Adds a component; if the object is active in the hierarchy its creation and enable steps run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    std::span<const ComponentPtr> Components() const { return _components; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Itself first, then depth first in child order; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Itself first, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    // Lookup by descriptor (exact type, base class or interface).
    Component* GetComponent(const TypeInfo& type) const;

    // Visits the object and its descendants, parents first in child order. Returning false from `fn` skips
    // that object's subtree.
    template <class F>
    void VisitSubtree(F&& fn) const;

    Runtime& GetRuntime() const { return *_runtime; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    SceneObject(Runtime& runtime, std::string name);

    Component& Attach(ComponentPtr component);
    Component& ReplaceTransform(ComponentPtr component, Transform& transform);
    std::unique_ptr<SceneObject> Detach();
    ComponentPools& ComponentStorage() const;
    void AttachChild(std::unique_ptr<SceneObject> child, std::size_t index);

    Runtime* _runtime;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _destroying = false;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots only
    Transform* _transform = nullptr;
    std::vector<ComponentPtr> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

// --- templates --------------------------------------------------------------------------------------------

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    auto [component, ref] = Component::Create<T>(ComponentStorage(), std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Transform, T>)
        ReplaceTransform(std::move(component), *ref);
    else
        Attach(std::move(component));
    return *ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class F>
void SceneObject::VisitSubtree(F&& fn) const {
    if (!fn(*this))
        return;
    for (const auto& child : _children)
        child->VisitSubtree(fn);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree([&](const SceneObject& o) {
        if (found || (!includeInactive && !o.ActiveSelf()))
            return false;
        if (&o == this && !includeInactive && !o.ActiveInTree())
            return false;
        found = o.GetComponent<T>();
        return !found;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitSubtree([&](const SceneObject& o) {
        if (!includeInactive && !o.ActiveSelf())
            return false;
        if (&o == this && !includeInactive && !o.ActiveInTree())
            return false;
        o.GetComponents(out);
        return true;
    });
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (!includeInactive && !o->ActiveInTree())
            continue;
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (includeInactive || o->ActiveInTree())
            o->GetComponents(out);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace engine
