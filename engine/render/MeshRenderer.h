#pragma once
// Draws a mesh at its object's world pose with a list of materials. The mesh is a built-in primitive by name
// (content: "mesh": "capsule") or, from code, any mesh of the render assets (SetMesh).
//
// Materials: the list holds shared materials (assets, never changed through a renderer). GetMaterial() gives
// the renderer its own copy of the first one, "<name> (Instance)", made on first use and drawn from then on;
// the renderer owns its instances and destroys them with itself (or when that slot gets a new shared
// material). The first material draws the mesh; every further one draws it again on top as an overlay pass
// (blended, depth equal): the damage flash of a ragdoll is a second material whose alpha is animated.
// Copies (Instantiate) share the shared materials; instances are never copied.
#include <memory>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFields.h"

namespace engine::render {

class MeshRenderer : public Component {
    ENGINE_TYPE(MeshRenderer, Component)

public:
    using SharedMaterial = std::shared_ptr<const Material>;

    void OnEnabled() override;
    void OnDisabled() override;

    PrimitiveType Primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType type);
    // A mesh of the render assets instead of a primitive; none goes back to the primitive.
    void SetMesh(MeshHandle mesh) { customMesh_ = mesh; }
    MeshHandle CustomMesh() const { return customMesh_; }

    SharedMaterial GetSharedMaterial() const;  // the first; null when there is none
    void SetSharedMaterial(SharedMaterial material);
    // The authored list: asset paths with their materials (code-made materials have an empty path).
    const std::vector<AssetRef<Material>>& SharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<SharedMaterial> materials);
    size_t MaterialCount() const { return shared_.size(); }

    // The renderer's own instance of material `index` (made on first use). Throws std::out_of_range when
    // there is no material at that index.
    Material& GetMaterial(size_t index = 0);
    bool HasInstance(size_t index = 0) const { return index < instances_.size() && instances_[index]; }
    // Drops the renderer's own instance of slot `index` (if any): the slot draws its shared material again.
    void ReleaseInstance(size_t index);
    // Empties slot `index` of the shared list (the slot then draws nothing); the slot count stays.
    void ClearSharedMaterial(size_t index);
    // What is drawn in slot `index`: the instance when there is one, else the shared material.
    const Material* DrawnMaterial(size_t index) const;

    static void DescribeFields(FieldTable<MeshRenderer>& f);

private:
    void SyncInstanceSlots();

    PrimitiveType primitive_ = PrimitiveType::Cube;
    MeshHandle customMesh_;
    std::vector<AssetRef<Material>> shared_;
    std::vector<std::unique_ptr<Material>> instances_;  // parallel to shared_; null: no instance
};

}  // namespace engine::render
