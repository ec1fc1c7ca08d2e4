#pragma once
// Feeds a projection shader: every frame the projector camera's view-projection matrix (the GPU-ready
// projection for drawing to the screen times the camera's world-to-camera matrix) is set on the effect's
// material as "_ProjectorVPMatrix". The camera is the one on the effect's object (taken when created). The
// authored `projectorMaterial` is a shared asset; the effect works on its own instance of it (Material()),
// which the renderers that show the projection take.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace Orvel::GameGraphics {

class ProjectorEffect final : public engine::Component {
    ENGINE_TYPE(ProjectorEffect, engine::Component)

public:
    static constexpr const char* kMatrixProperty = "_ProjectorVPMatrix";

    engine::Handle<engine::render::Camera> projectorCam;
    engine::AssetRef<engine::render::Material> projectorMaterial;

    void Awake() override;
    void Update() override;
    // The instance the matrix is set on (null without an authored material).
    const std::shared_ptr<engine::render::Material>& Material() const { return _material; }

    static void DescribeFields(engine::FieldTable<ProjectorEffect>& f) {
        f.Field("projectorMaterial", &ProjectorEffect::projectorMaterial);
    }

private:
    std::shared_ptr<engine::render::Material> _material;
};

}  // namespace Orvel::GameGraphics
