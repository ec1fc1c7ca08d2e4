/*
 * Holds a renderer's mesh choice and two parallel lists: shared materials and the renderer's own
 * instances of them. GetMaterial fills an instance slot on first use, and DrawnMaterial prefers
 * that instance over the shared material. Changes to the shared list go along with
 * SyncInstanceSlots, which keeps the slots matched by index.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"

namespace engine::render {

void MeshRenderer::OnEnabled() {
    if (RenderModule* module = RenderModule::Of(GetRuntime())) {
        module->Register(*this);
    }
}

void MeshRenderer::OnDisabled() {
    if (RenderModule* module = RenderModule::Of(GetRuntime())) {
        module->Unregister(*this);
    }
}

void MeshRenderer::SetPrimitive(PrimitiveType type) {
    primitive_ = type;
    // Without this reset the custom mesh set earlier would remain beside the new primitive.
    customMesh_ = {};
}

MeshRenderer::SharedMaterial MeshRenderer::GetSharedMaterial() const {
    return shared_.empty() ? nullptr : shared_.front().Shared();
}

void MeshRenderer::SetSharedMaterial(SharedMaterial material) {
    AssetRef<Material> ref("", std::move(material));
    if (shared_.empty()) {
        shared_.push_back(std::move(ref));
    } else {
        shared_.front() = std::move(ref);
    }
    SyncInstanceSlots();
    // Dropping the old instance lets the new material show in slot 0; instances of later slots
    // stay.
    instances_.front().reset();
}

void MeshRenderer::SetSharedMaterials(std::vector<SharedMaterial> materials) {
    shared_.clear();
    for (SharedMaterial& m : materials) {
        shared_.emplace_back("", std::move(m));
    }
    // Clearing before the resize drops every instance; a resize alone would keep those in slots
    // that still exist.
    instances_.clear();
    SyncInstanceSlots();
}

Material& MeshRenderer::GetMaterial(size_t index) {
    if (index >= shared_.size() || !shared_[index]) {
        throw std::out_of_range("MeshRenderer on '" + std::string(GetObject().Name()) + "' has no material " +
                                std::to_string(index));
    }
    SyncInstanceSlots();
    // Later calls return the same object, so changes made through the reference persist. It stays
    // valid until the slot's instance is dropped, even if the vector moves its pointers.
    if (!instances_[index]) {
        instances_[index] = std::make_unique<Material>(shared_[index]->MakeInstance());
    }
    return *instances_[index];
}

void MeshRenderer::ReleaseInstance(size_t index) {
    if (index < instances_.size()) {
        instances_[index].reset();
    }
}

void MeshRenderer::ClearSharedMaterial(size_t index) {
    if (index < shared_.size()) {
        shared_[index] = {};
    }
}

const Material* MeshRenderer::DrawnMaterial(size_t index) const {
    // instances_ may be shorter than shared_ here, since this const method cannot resize it; hence
    // the separate bounds checks.
    if (index < instances_.size() && instances_[index]) {
        return instances_[index].get();
    }
    return index < shared_.size() ? shared_[index].Get() : nullptr;
}

void MeshRenderer::SyncInstanceSlots() {
    instances_.resize(shared_.size());
}

void MeshRenderer::DescribeFields(FieldTable<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::primitive_).Field("materials", &MeshRenderer::shared_);
}

}  // namespace engine::render
