/*
 * Builds, walks and strips parts of the scene tree. Copies are instantiated straight under their
 * parent and then pass through the same pose reset that re-parenting uses. Material clearing has
 * one routine per renderer, which the subtree versions run over all renderers found, with a flag
 * choosing between own instances and shared slots. Nothing is kept between calls; all state lives
 * in the objects passed in.
 */
#include "gameplay/helpers/SceneObjectExtensions.h"

#include "core/OrvelLog.h"

namespace SceneObjectExtensions {

engine::SceneObject& InstantiateInParent(const engine::SceneObject& source, engine::SceneObject& parent,
                                         bool saveOffests) {
    engine::SceneObject& copy = engine::Instantiate(parent.GetRuntime(), source, &parent);
    // The copy ends up active even when the template is kept inactive.
    copy.SetActive(true);
    InitializeParent(copy.GetTransform(), &parent.GetTransform());
    // Offsets are copied after the pose reset so that the reset cannot disturb them; without a UI
    // rectangle on both objects the flag has no effect.
    if (saveOffests) {
        auto* from = engine::ui::RectOf(source);
        auto* to = engine::ui::RectOf(copy);
        if (from && to) {
            to->SetOffsetMin(from->OffsetMin());
            to->SetOffsetMax(from->OffsetMax());
        }
    }
    return copy;
}

engine::SceneObject& InstantiateInParent(const engine::SceneObject& source, engine::Transform& parent,
                                         bool saveOffests) {
    return InstantiateInParent(source, parent.GetObject(), saveOffests);
}

void InitializeParent(engine::Transform& transform, engine::Transform* parent) {
    transform.SetParent(parent, false);
    // The pose is set after the parent changes, so these values are relative to the new parent.
    transform.SetLocalRotation(engine::Quat::Identity());
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

std::optional<std::string> GetFullHierarchyName(const engine::Transform* transform,
                                                std::string_view separator) {
    if (!transform) {
        Orvel::Utils::OrvelLog::LogError("Target transrom is null");
        return std::nullopt;
    }
    std::string name(transform->GetObject().Name());
    // Each ancestor is put in front: with "/" as separator, "Hand" becomes "Arm/Hand", then
    // "Body/Arm/Hand" at the root.
    for (auto* parent = transform->GetObject().Parent(); parent; parent = parent->Parent())
        name = std::string(parent->Name()) + std::string(separator) + name;
    return name;
}

void RemoveAllChildren(engine::Transform& transform, const ObjectPredicate& predicate) {
    auto& object = transform.GetObject();
    auto& runtime = object.GetRuntime();
    // Three children are visited as 2, 1, 0, and none skips the loop. Detaching child i shifts
    // only later ones, which are already done.
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        engine::SceneObject& child = object.Child(i);
        if (predicate && !predicate(child))
            continue;
        child.SetParent(nullptr);
        runtime.Destroy(child);
    }
}

void GetChildren(engine::Transform* transform, const ObjectPredicate& predicate, const ObjectAction& action) {
    if (!transform)
        return;
    auto& object = transform->GetObject();
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        engine::SceneObject& child = object.Child(i);
        // An empty action still lets the predicate run on each child, so a predicate with side
        // effects keeps them.
        if ((!predicate || predicate(child)) && action)
            action(child);
    }
}

engine::SceneObject& CreateEmptyChild(engine::SceneObject& parent, std::string name) {
    engine::SceneObject& child = parent.GetRuntime().CreateObject(std::move(name), &parent);
    // Rotation is not touched here, unlike in InitializeParent.
    child.GetTransform().SetLocalPosition({0, 0, 0});
    child.GetTransform().SetLocalScale({1, 1, 1});
    return child;
}

bool checkMaterialIsCloneOrInstance(const engine::render::Material* material) {
    if (!material)
        return false;
    const std::string& name = material->Name();
    // A copy is known by its name alone: "Skin (Instance)" matches and "Skin" does not, so
    // renaming a copy hides it from the shared clearing.
    return name.find("(Clone)") != std::string::npos || name.find("(Instance)") != std::string::npos;
}

void ClearRendererMaterials(engine::render::MeshRenderer* renderer, bool isShared) {
    if (!renderer)
        return;
    for (std::size_t i = 0; i < renderer->MaterialCount(); ++i) {
        if (!isShared) {
            renderer->ReleaseInstance(i);
        } else if (checkMaterialIsCloneOrInstance(renderer->SharedMaterials()[i].Get())) {
            renderer->ClearSharedMaterial(i);
        }
    }
}

namespace {

void ClearAll(engine::SceneObject& object, bool isShared) {
    // The search includes inactive descendants, so hidden parts are cleared too.
    for (auto* renderer : GetComponentsInChildHierarchy<engine::render::MeshRenderer>(&object))
        ClearRendererMaterials(renderer, isShared);
}

}  // namespace

void ClearMaterials(engine::SceneObject& object) {
    ClearAll(object, false);
}

void ClearSharedMaterials(engine::SceneObject& object) {
    ClearAll(object, true);
}

void DestroyWithMaterials(engine::SceneObject& object) {
    // Covers only the renderer on this object; ClearMaterials is the call that also reaches its
    // descendants.
    ClearRendererMaterials(object.GetComponent<engine::render::MeshRenderer>(), false);
    object.GetRuntime().Destroy(object);
}

}  // namespace SceneObjectExtensions
