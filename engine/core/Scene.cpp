/*
 * Keeps a scene's ordered list of root objects: takes in trees, finds and removes roots, and hands
 * newly added ones to the runtime for activation. Ownership travels as unique_ptr, into _roots on
 * insertion and back to the caller on removal. InsertRoot and RemoveRoot only do the bookkeeping,
 * so a caller such as SceneObject::SetParent sends the transform notice and runs the lifecycle
 * step itself once the links are in place.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, bool persistent)
    : _runtime(&runtime), _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() = default;

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    if (!root)
        throw std::invalid_argument("AddRoot: no object given (scene \"" + _name + "\")");
    if (root->_parent || root->_scene)
        throw std::invalid_argument("AddRoot: \"" + std::string(root->Name()) + "\" is already attached");
    if (&root->GetRuntime() != _runtime)
        throw std::invalid_argument("AddRoot: \"" + std::string(root->Name()) +
                                    "\" belongs to another runtime");
    SceneObject& ref = *root;
    InsertRoot(std::move(root), _roots.size());
    ref.GetTransform().ParentChanged();
    if (ref.ActiveInHierarchy())
        _runtime->ActivateSubtree(ref);
    return ref;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
    // Every tree is checked before the first is inserted, so a bad entry throws with the scene
    // unchanged.
    for (const auto& root : roots) {
        if (!root || root->_parent || root->_scene || &root->GetRuntime() != _runtime)
            throw std::invalid_argument(
                "AddRoots: a tree is missing, attached or of another runtime (scene \"" + _name + "\")");
    }
    std::vector<SceneObject*> added;
    for (auto& root : roots) {
        SceneObject& ref = *root;
        InsertRoot(std::move(root), _roots.size());
        ref.GetTransform().OnParentChanged();
        added.push_back(&ref);
    }
    // Activation waits until all trees are attached, so a creation step in the first tree can
    // already find the last one.
    _runtime->ActivateSubtrees(added);
}

void Scene::InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index) {
    ++_runtime->_hierarchyStamp;
    root->_parent = nullptr;
    root->_scene = this;
    _roots.insert(_roots.begin() + static_cast<long>(std::min(index, _roots.size())), std::move(root));
}

// Leaves the object's _scene pointer set; SceneObject::Detach clears it after this returns.
std::unique_ptr<SceneObject> Scene::RemoveRoot(const SceneObject& root) {
    const auto it =
        std::find_if(_roots.begin(), _roots.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == _roots.end())
        return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

// An object that is not a root here also yields 0, the same answer as for the first root.
std::size_t Scene::IndexOfRoot(const SceneObject& root) const {
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        if (_roots[i].get() == &root)
            return i;
    }
    return 0;
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != first)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // Root names may repeat: for "A/B", a first root A without a child B does not end the
        // search, and the next root A is tried.
        if (SceneObject* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

}  // namespace engine
