#pragma once
// What draws a RenderFrame: the GL renderer in the window build, the headless backend otherwise. The render
// module owns one backend and hands it the frame it built from the scene in phase 9.
//
// Shader-variant warm-up: WarmUp() prepares every variant of a collection ahead of its first use (the GL
// backend compiles and draws each once off screen so the driver's lazy compilation happens at a loading
// screen, not in the middle of play) and returns how many variants it prepared. Unknown shader names are
// skipped and not counted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldTable.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"

namespace engine::render {

// One shader with one set of keywords ("Lit" + {"TWO_TONE"}).
struct ShaderVariant {
    std::string shader;
    std::vector<std::string> keywords;
    static void DescribeFields(FieldTable<ShaderVariant>& f) {
        f.Field("shader", &ShaderVariant::shader).Field("keywords", &ShaderVariant::keywords);
    }
};

// Authored as a record ({"type": "ShaderVariantCollection", "name": ..., "variants": [...]}); the name
// identifies the collection to the warm-up bookkeeping.
struct ShaderVariantCollection {
    std::string name;
    std::vector<ShaderVariant> variants;
    static void DescribeFields(FieldTable<ShaderVariantCollection>& f) {
        f.Field("name", &ShaderVariantCollection::name).Field("variants", &ShaderVariantCollection::variants);
    }
};

// What the last frame a backend rendered took: GL draw calls, GL state changes that reached the driver
// (program, vertex array and texture bindings, blending, depth and culling switches), triangles drawn, and
// the mesh instances, UI quads and particles among them, and the normals passes (DepthNormals cameras). The
// headless backend draws nothing: it reports the draws, triangles and normals passes the frame's plan would
// take and no state changes.
struct RenderStats {
    int draws = 0;
    int normalsPasses = 0;
    int stateChanges = 0;
    int64_t triangles = 0;
    int meshes = 0;
    int uiQuads = 0;
    int particles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view Name() const = 0;
    virtual void Render(const RenderFrame& frame, RenderAssets& assets) = 0;
    virtual int WarmUp(const ShaderVariantCollection& collection) = 0;
    virtual const RenderStats& LastFrameStats() const = 0;
};

// The backend of runs without a window: draws nothing, counts what it was given, so tests can check that
// frames were handed over and variants warmed.
class HeadlessRenderBackend final : public RenderBackend {
public:
    std::string_view Name() const override { return "headless"; }
    void Render(const RenderFrame& frame, RenderAssets& assets) override;
    int WarmUp(const ShaderVariantCollection& collection) override;
    const RenderStats& LastFrameStats() const override { return stats_; }

    int FramesRendered() const { return frames_; }
    int VariantsWarmed() const { return variants_; }
    size_t LastMeshCount() const { return lastMeshes_; }

private:
    int frames_ = 0;
    int variants_ = 0;
    size_t lastMeshes_ = 0;
    RenderStats stats_;
    DrawPlan ownPlan_;  // for frames handed over unplanned
};

}  // namespace engine::render
