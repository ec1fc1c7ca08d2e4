/*
 * Implements the object tree: parent links, sibling order, activity and attached components. An
 * object owns its children and components, and only a root holds a scene pointer, so questions
 * about scene or activity walk up the parent links. SetActive and SetParent compare
 * ActiveInHierarchy before and after the change and ask the runtime to activate or refresh the
 * subtree when it differs. SetParent moves an object through Detach and then AttachChild or
 * Scene::InsertRoot, after its checks, so a refused move leaves the tree as it was.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/LayerTable.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// World-space pose taken before a move, from which Restore derives local values under the new
// parent.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

WorldPose Capture(const Transform& t) {
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

// A divisor of practically zero cannot be divided out, so the value is returned unchanged instead
// of becoming infinite or NaN.
float SafeDivide(float a, float b) {
    return std::abs(b) > 1e-12f ? a / b : a;
}

void Restore(Transform& t, const WorldPose& pose) {
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
    // Runs after the object has its new parent. A world scale of 3 under a parent scale of 2 gives
    // a local scale of 1.5; without a parent the divisor is 1.
    const Transform* parent = t.Parent();
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
    t.SetLocalScale({SafeDivide(pose.scale.x, parentScale.x), SafeDivide(pose.scale.y, parentScale.y),
                     SafeDivide(pose.scale.z, parentScale.z)});
}
}  // namespace

SceneObject::SceneObject(Runtime& runtime, std::string name) : _runtime(&runtime), _name(std::move(name)) {}

// Popping one element at a time fixes the order, which the vector's own destructor does not
// guarantee.
SceneObject::~SceneObject() {
    // Children first, then components from the last to the transform.
    while (!_children.empty())
        _children.pop_back();
    while (!_components.empty())
        _components.pop_back();
}

// The index check comes first, so a bad layer throws with nothing changed. Setting the same layer
// again leaves the stamp alone and spares its readers a needless refresh.
void SceneObject::SetLayer(int layer) {
    LayerTable::CheckIndex(layer);
    if (layer == _layer)
        return;
    _layer = layer;
    ++_runtime->_layerStamp;
}

bool SceneObject::ActiveInTree() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (!o->_activeSelf)
            return false;
    }
    return true;
}

// The loop stops at the root because only there is _scene meaningful; a null one there means the
// tree is dormant.
bool SceneObject::ActiveInHierarchy() const {
    const SceneObject* o = this;
    for (; o->_parent; o = o->_parent) {
        if (!o->_activeSelf)
            return false;
    }
    return o->_activeSelf && o->_scene != nullptr;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return *o;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o->_scene;
}

bool SceneObject::IsDormant() const {
    return GetScene() == nullptr;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    // Under an inactive ancestor, or in a dormant tree, both readings are false: only the flag
    // changes, and it takes effect when the rest of the chain becomes active.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    if (_destroying)
        return;
    const bool now = ActiveInHierarchy();
    if (!was && now)
        _runtime->ActivateSubtree(*this);
    else if (was && !now)
        _runtime->RefreshSubtree(*this);
}

SceneObject& SceneObject::Child(std::size_t index) const {
    if (index >= _children.size())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for \"" + _name +
                                "\" with " + std::to_string(_children.size()) + " children");
    return *_children[index];
}

// A dormant root has no siblings and reports 0.
int SceneObject::SiblingIndex() const {
    if (_parent) {
        const auto& siblings = _parent->_children;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == this)
                return static_cast<int>(i);
        }
    } else if (_scene) {
        return static_cast<int>(_scene->IndexOfRoot(*this));
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list || list->empty())
        return;
    const auto from = static_cast<std::size_t>(SiblingIndex());
    // Out-of-range requests are clamped to the ends of the list, which SetAsLastSibling relies on.
    const auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size()) - 1));
    // Rotating only the span between both positions keeps the others in order: in a, b, c, d,
    // moving index 1 to 3 gives a, c, d, b, and moving 3 to 1 gives a, d, b, c.
    if (from < to)
        std::rotate(list->begin() + static_cast<long>(from), list->begin() + static_cast<long>(from) + 1,
                    list->begin() + static_cast<long>(to) + 1);
    else if (to < from)
        std::rotate(list->begin() + static_cast<long>(to), list->begin() + static_cast<long>(from),
                    list->begin() + static_cast<long>(from) + 1);
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// Starts at the parent, so an object is not a child of itself; SetParent tests that case
// separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = _parent; o; o = o->_parent) {
        if (o == &ancestor)
            return true;
    }
    return false;
}

// Takes the first child that matches at each level and does not go back: with two children named
// "Panel", "Panel/Button" looks only in the first. An empty path gives null, not the object
// itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

// Unlinks the object and hands its ownership to the caller; a dormant root has no list to leave
// and yields null. No lifecycle step runs here, so the caller compares activity before and after.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    ++_runtime->_hierarchyStamp;
    std::unique_ptr<SceneObject> owned;
    if (_parent) {
        auto& siblings = _parent->_children;
        const auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        owned = std::move(*it);
        siblings.erase(it);
        _parent = nullptr;
    } else if (_scene) {
        owned = _scene->RemoveRoot(*this);
        _scene = nullptr;
    }
    return owned;
}

// Expects a child already unlinked from its former owner. Its scene pointer is cleared because
// GetScene reads the one on the root.
void SceneObject::AttachChild(std::unique_ptr<SceneObject> child, std::size_t index) {
    ++_runtime->_hierarchyStamp;
    child->_parent = this;
    child->_scene = nullptr;
    _children.insert(_children.begin() + static_cast<long>(std::min(index, _children.size())),
                     std::move(child));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    // A null parent means "already a root" only if there is a scene; a dormant root goes on to the
    // error below.
    if (parent == _parent && (parent || _scene))
        return;
    if (parent == this || (parent && parent->IsChildOf(*this)))
        throw std::invalid_argument("cannot parent \"" + _name + "\" under itself or its own descendant");
    if (parent && &parent->GetRuntime() != _runtime)
        throw std::invalid_argument("cannot parent \"" + _name + "\" under an object of another runtime");
    // Read before Detach, since afterwards the object has no link left that leads to its scene.
    Scene* scene = GetScene();
    if (!_parent && !_scene)
        throw std::logic_error(
            "\"" + _name +
            "\" is a dormant root owned by its creator: attach it with AddChild or Scene::AddRoot");
    if (!parent && !scene)
        throw std::logic_error("\"" + _name + "\" belongs to a dormant tree and cannot become a scene root");
    const WorldPose pose = Capture(*_transform);
    const bool was = ActiveInHierarchy();
    std::unique_ptr<SceneObject> self = Detach();
    if (parent)
        parent->AttachChild(std::move(self), parent->_children.size());
    else
        scene->InsertRoot(std::move(self), scene->_roots.size());
    if (keepWorldPose)
        Restore(*_transform, pose);
    // Sent after the optional pose restore and before any activation, so lifecycle code starts
    // from the final pose.
    _transform->ParentChanged();
    const bool now = ActiveInHierarchy();
    if (!was && now)
        _runtime->ActivateSubtree(*this);
    else if (was && !now)
        _runtime->RefreshSubtree(*this);
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child, bool keepWorldPose) {
    if (!child)
        throw std::invalid_argument("AddChild: no object given (parent \"" + _name + "\")");
    if (child->_parent || child->_scene)
        throw std::invalid_argument("AddChild: \"" + child->_name + "\" is already attached");
    if (&child->GetRuntime() != _runtime)
        throw std::invalid_argument("AddChild: \"" + child->_name + "\" belongs to another runtime");
    SceneObject& ref = *child;
    const WorldPose pose = Capture(*ref._transform);
    AttachChild(std::move(child), _children.size());
    if (keepWorldPose)
        Restore(*ref._transform, pose);
    ref._transform->ParentChanged();
    // Under a dormant or inactive parent the child stays unactivated until the tree above it comes
    // alive.
    if (ref.ActiveInHierarchy())
        _runtime->ActivateSubtree(ref);
    return ref;
}

ComponentPools& SceneObject::ComponentStorage() const {
    return _runtime->_componentPools;
}

// Back pointers and the sequence number are set before any lifecycle code can run. On an object
// that is not active in the hierarchy, the component is only stored, and its steps wait for
// activation.
Component& SceneObject::Attach(ComponentPtr component) {
    Component& c = *component;
    c._object = this;
    c._runtime = _runtime;
    c._sequence = _runtime->NextSequence();
    if (_components.empty()) {
        _transform = dynamic_cast<Transform*>(&c);
        if (!_transform)
            throw std::logic_error("the first component of \"" + _name + "\" must be a Transform");
    }
    _components.push_back(std::move(component));
    if (ActiveInHierarchy() && !_destroying) {
        // The creation step may destroy this very component, so the handle is checked before the
        // enable step touches it.
        Handle<Component> alive(c);
        _runtime->Awaken(c);
        if (alive)
            _runtime->SyncComponent(c);
    }
    return c;
}

// Here t is the object that the transform pointer owns; the reference stays valid after ownership
// moves into the list.
Component& SceneObject::ReplaceTransform(ComponentPtr transform, Transform& t) {
    if (_transform) {
        t._localPosition = _transform->_localPosition;
        t._localRotation = _transform->_localRotation;
        t._localScale = _transform->_localScale;
    }
    t._object = this;
    t._runtime = _runtime;
    t._sequence = _runtime->NextSequence();
    if (_components.empty()) {
        _components.push_back(std::move(transform));
    } else {
        Transform* old = _transform;
        // Marked as going away before the sync, so the old transform gets its disable step while
        // it is still the object's transform.
        old->_destroying = true;
        _runtime->SyncComponent(*old);
        if (old->_awoken && !old->_destroyedCalled) {
            // Set before the call so the notice cannot be sent twice, even if the handler leads
            // back here.
            old->_destroyedCalled = true;
            _runtime->Call(*old, [old] { old->OnDestroyed(); });
        }
        _components[0] = std::move(transform);  // deletes the old transform
    }
    _transform = &t;
    // Systems holding pointers to transforms must look them up again, as the old one is gone.
    ++_runtime->_hierarchyStamp;
    if (ActiveInHierarchy() && !_destroying) {
        _runtime->Awaken(t);
        _runtime->SyncComponent(t);
    }
    return t;
}

// Returns the first match in component order, so asking for the Transform type finds slot 0.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components) {
        if (c->GetType().IsA(type))
            return c.get();
    }
    return nullptr;
}

}  // namespace engine
