#pragma once
// Draws the ParticleSystem of its object as camera-facing squares. The material decides the look: shader
// "ParticlesAdditive" adds light (sparks, glows), any other blends by alpha; "_MainTex" is the particle's
// texture (none: a soft round dot) and "_Color" tints every particle. Without a material the particles
// are alpha-blended dots in their own colours.
//
// Enabled renderers are listed (in scene order) in the runtime's ParticleRenderers holder, which the
// particle drawer walks each frame, so drawing allocates nothing and touches only what is shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Material.h"

namespace engine::render {

class ParticleSystemRenderer : public Component {
    ENGINE_TYPE(ParticleSystemRenderer, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    const Material* GetMaterial() const { return material_.Get(); }
    void SetMaterial(std::shared_ptr<const Material> material) {
        material_ = AssetRef<Material>({}, std::move(material));
    }
    // Rotation of every particle about the view axis, in degrees.
    float Rotation() const { return rotation_; }
    void SetRotation(float degrees) { rotation_ = degrees; }

    static void DescribeFields(FieldTable<ParticleSystemRenderer>& f);

private:
    AssetRef<Material> material_;
    float rotation_ = 0;
};

struct ParticleRenderers {
    std::vector<ParticleSystemRenderer*> enabled;  // scene order
};

}  // namespace engine::render
