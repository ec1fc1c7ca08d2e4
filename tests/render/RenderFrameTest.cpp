/*
 * Builds small frames by hand and checks what the renderer would be told to draw. RenderAssets
 * hands out mesh and texture handles, RenderFrame collects canvases and camera passes that refer
 * to them, and planning groups the collected items into batches of one draw call each. The plan
 * tests follow one path: fill the frame of a PlanFixture, plan it, then compare batches and
 * totals. A plan belongs to the frame and is dropped when the frame is reset or gains a canvas, so
 * filling has to be finished before planning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Primitives.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(RenderFrame, ResetKeepsCapacityAndSortsStably) {
    RenderFrame frame;
    // Resizing gives this canvas's quad buffer a capacity that can be recognised again after
    // Reset.
    frame.AddCanvas(5).quads.resize(100);
    frame.AddCanvas(-1);
    frame.AddCanvas(5);
    frame.AddCamera().depth = 2;
    frame.AddCamera().depth = -1;
    std::vector<const Canvas*> canvases;
    // The sorted list holds pointers into the frame rather than copies, so canvases added with
    // orders 5, -1, 5 come out as -1, 5, 5 and the two equal ones can be told apart by address.
    frame.SortedCanvases(canvases);
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases[0]->sortingOrder, -1);
    EXPECT_EQ(canvases[1], &frame.Canvases()[0]) << "equal orders keep their order";
    std::vector<const CameraPass*> cameras;
    frame.SortedCameras(cameras);
    EXPECT_FLOAT_EQ(cameras[0]->depth, -1);

    // Read before Reset, because the canvas list is empty afterwards and index 0 can't be reached.
    const size_t capacity = frame.Canvases()[0].quads.capacity();
    frame.Reset();
    EXPECT_TRUE(frame.Canvases().empty());
    // The first canvas added after Reset takes over the slot of the earlier first one: its quads
    // are gone but their buffer stays, so refilling a frame of similar size needs no new
    // allocation.
    Canvas& reused = frame.AddCanvas(0);
    EXPECT_TRUE(reused.quads.empty());
    EXPECT_EQ(reused.quads.capacity(), capacity);
    EXPECT_TRUE(frame.AddCamera().meshes.empty());
}

TEST(RenderAssets, HandlesAreNeverReusedAndReleasesAreReported) {
    RenderAssets assets;
    const TextureHandle a = assets.AddImage(Image(2, 2));
    const TextureHandle target = assets.AddRenderTarget(16, 8);
    // A render target comes with a depth texture that has a handle and id of its own.
    const TextureHandle depth = assets.DepthOf(target);
    ASSERT_TRUE(depth);
    EXPECT_EQ(assets.FindTexture(depth)->kind, TextureKind::DepthTarget);
    assets.ReleaseTexture(a);
    assets.ReleaseTexture(target);
    EXPECT_EQ(assets.FindTexture(a), nullptr);
    EXPECT_EQ(assets.FindTexture(depth), nullptr) << "a target's depth goes with it";
    const TextureHandle b = assets.AddImage(Image(1, 1));
    // A released id is not handed out again, so an old copy of a handle finds nothing instead of a
    // newer image.
    EXPECT_NE(b, a);
    std::vector<uint32_t> meshes, textures;
    assets.TakeReleased(meshes, textures);
    // Ids are reported in release order, with the depth id directly after that of the target it
    // went with.
    EXPECT_EQ(textures, (std::vector<uint32_t>{a.id, target.id, depth.id}));
    // The first call emptied the pending list. The second is passed a vector still holding three
    // ids, so it also shows that the output is replaced, not appended to.
    assets.TakeReleased(meshes, textures);
    EXPECT_TRUE(textures.empty());
    EXPECT_THROW(assets.AddRenderTarget(0, 4), std::invalid_argument);
    // The depth handle was released together with its target above, so this update refers to a
    // texture that can no longer be found.
    EXPECT_THROW(assets.UpdateImage(depth, Image(1, 1)), std::invalid_argument);
}

// --- which draw calls a frame takes ----------------------------------------------------------------------

struct PlanFixture {
    // Must stay ahead of the mesh handles: members are initialised in declaration order, and the
    // handles below are made by calling AddMesh on it.
    RenderAssets assets;
    MeshHandle capsule = assets.AddMesh(MakePrimitive(PrimitiveType::Capsule));
    MeshHandle cube = assets.AddMesh(MakePrimitive(PrimitiveType::Cube));
    // A registered mesh without any triangles. Draws that use it have to vanish from the plan.
    MeshHandle empty = assets.AddMesh(MeshData{});
    // Body and Wall share their second argument and differ as objects, which is what batching has
    // to go by.
    Material body{"Body", "Lit"}, wall{"Wall", "Lit"}, flash{"Flash", "Unlit"}, glow{"Glow", "Glow"};
    RenderFrame frame;

    // Appends one draw, so the order of the calls gives each draw its index in pass.meshes. The
    // numbers behind the calls in the tests are these indices, and meshItems refers to draws by
    // them.
    static void Add(CameraPass& pass, MeshHandle mesh, std::initializer_list<const Material*> materials) {
        MeshDraw& d = pass.meshes.emplace_back();
        d.mesh = mesh;
        for (const Material* m : materials) {
            d.AddMaterial(m);
        }
    }
    // Returns the plan of the first camera only, so a test must add a camera before calling it.
    // The reference points into the frame's plan and must not be used after the frame changes.
    const PassPlan& Plan() {
        frame.Plan(assets);
        return frame.Planned()->passes[0];
    }
    // "<mesh id>:<material>x<count>" per batch.
    std::vector<std::string> Describe(const std::vector<MeshBatch>& batches) const {
        std::vector<std::string> out;
        for (const MeshBatch& b : batches) {
            out.push_back(std::to_string(b.mesh.id) + ":" + (b.material ? b.material->Name() : "-") + "x" +
                          std::to_string(b.count));
        }
        return out;
    }
};

TEST(DrawPlan, OpaqueDrawsMergeOnlyWithTheSameMeshAndTheSameMaterial) {
    PlanFixture f;
    Material bodyCopy = f.body;  // equal properties, another object: not shared, not merged
    CameraPass& pass = f.frame.AddCamera();
    f.Add(pass, f.capsule, {&f.body});    // 0
    f.Add(pass, f.cube, {&f.wall});       // 1
    f.Add(pass, f.capsule, {&f.body});    // 2: joins 0 across the wall
    f.Add(pass, f.capsule, {&f.wall});    // 3: another material
    f.Add(pass, f.cube, {&f.body});       // 4: another mesh
    f.Add(pass, f.capsule, {&bodyCopy});  // 5
    f.Add(pass, f.empty, {&f.body});      // 6: nothing to draw
    f.Add(pass, f.capsule, {&f.body});    // 7
    const PassPlan& plan = f.Plan();
    const std::string c = std::to_string(f.capsule.id), k = std::to_string(f.cube.id);
    // Batches appear in the order of their first member: draw 0 opens capsule with Body, draw 1
    // cube with Wall, draws 3, 4 and 5 one batch each. Draws 2 and 7 join the first, and draw 6
    // leaves no trace.
    EXPECT_EQ(f.Describe(plan.opaque), (std::vector<std::string>{c + ":Bodyx3", k + ":Wallx1", c + ":Wallx1",
                                                                 k + ":Bodyx1", c + ":Bodyx1"}));
    const MeshBatch& first = plan.opaque[0];
    // A batch is a slice of the shared meshItems list, starting at its first index and count
    // entries long. The entries are indices of draws in the pass.
    EXPECT_EQ(std::vector<uint32_t>(plan.meshItems.begin() + first.first,
                                    plan.meshItems.begin() + first.first + first.count),
              (std::vector<uint32_t>{0, 2, 7}))
        << "members keep the list's order";
    EXPECT_TRUE(plan.overlay.empty());
    EXPECT_EQ(f.frame.Planned()->Draws(), 5);
    const int64_t capsuleTriangles =
        static_cast<int64_t>(f.assets.FindMesh(f.capsule)->data.indices.size() / 3);
    const int64_t cubeTriangles = static_cast<int64_t>(f.assets.FindMesh(f.cube)->data.indices.size() / 3);
    // Triangles count for every merged member, not once per batch: draws 0, 2, 3, 5 and 7 are
    // capsules, draws 1 and 4 cubes. Three indices make one triangle.
    EXPECT_EQ(f.frame.Planned()->Triangles(), 5 * capsuleTriangles + 2 * cubeTriangles);
}

// The first material of a draw goes to the opaque list and the further ones to the overlay list.
// Blending depends on drawing order, so an overlay may join only the batch directly before it,
// while opaque draws may join an earlier one.
TEST(DrawPlan, BlendedOverlaysMergeOnlyWithTheirNeighboursInDrawingOrder) {
    PlanFixture f;
    CameraPass& pass = f.frame.AddCamera();
    f.Add(pass, f.capsule, {&f.body, &f.flash});           // 0
    f.Add(pass, f.capsule, {&f.body, &f.flash});           // 1: neighbour of 0, merges
    f.Add(pass, f.cube, {&f.wall, &f.flash});              // 2: another mesh between them
    f.Add(pass, f.capsule, {&f.body, &f.flash, &f.glow});  // 3: must not join 0-1 over 2's layer
    f.Add(pass, f.capsule, {&f.body});                     // 4: no overlay
    f.Add(pass, f.empty, {&f.body, &f.flash});             // 5: nothing to draw, no layer either
    const PassPlan& plan = f.Plan();
    const std::string c = std::to_string(f.capsule.id), k = std::to_string(f.cube.id);
    // The opaque parts of draws 0, 1, 3 and 4 still merge across the cube, although their overlays
    // do not.
    EXPECT_EQ(f.Describe(plan.opaque), (std::vector<std::string>{c + ":Bodyx4", k + ":Wallx1"}));
    EXPECT_EQ(f.Describe(plan.overlay),
              (std::vector<std::string>{c + ":Flashx2", k + ":Flashx1", c + ":Flashx1", c + ":Glowx1"}));
    const MeshBatch& last = plan.overlay.back();
    // The glow batch has a single member, and its entry leads back to draw 3, the only one with a
    // third material.
    EXPECT_EQ(plan.meshItems[last.first], 3u);
}

TEST(DrawPlan, QuadsMergeOnlyConsecutiveRunsOfOneTextureAcrossCanvasesInSortingOrder) {
    PlanFixture f;
    const TextureHandle panel = f.assets.AddImage(Image(2, 2)), font = f.assets.AddImage(Image(2, 2));
    const auto quad = [](TextureHandle t, float desaturate = 0) {
        UiQuad q;
        q.texture = t;
        q.desaturate = desaturate;
        return q;
    };
    Canvas& top = f.frame.AddCanvas(10);
    top.quads = {quad(panel), quad(panel)};
    Canvas& below = f.frame.AddCanvas(0);
    // A label over a panel over a label: three draws, or the panel would cover the first label.
    below.quads = {quad(font), quad(panel), quad(font), quad(font, 1), quad({})};
    // Plan reads the first pass, so a camera is needed even for checking canvas quads.
    CameraPass& pass = f.frame.AddCamera();
    // Two world quads without a texture and one with the panel, hence two batches of 2 and 1.
    pass.worldQuads.resize(3);
    pass.worldQuads[2].quad.texture = panel;
    f.Plan();
    const DrawPlan& plan = *f.frame.Planned();
    ASSERT_EQ(plan.canvasOrder.size(), 2u);
    EXPECT_EQ(plan.canvasOrder[0], &f.frame.Canvases()[1]);
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const QuadBatch& b : plan.ui) {
        // An empty handle has id 0, so the quad without a texture shows up as {0, 1} below.
        runs.emplace_back(b.texture.id, b.count);
    }
    // Desaturated quads share the UI program: only the texture splits a run. The top canvas's panels do
    // not join the panel inside the lower canvas.
    EXPECT_EQ(runs, (std::vector<std::pair<uint32_t, uint32_t>>{
                        {font.id, 1}, {panel.id, 1}, {font.id, 2}, {0, 1}, {panel.id, 2}}));
    ASSERT_EQ(plan.passes[0].worldQuads.size(), 2u);
    EXPECT_EQ(plan.passes[0].worldQuads[0].count, 2u);
    // Five canvas runs plus two world quad batches.
    EXPECT_EQ(plan.Draws(), 7);
    // Two triangles for each quad: 5 in the lower canvas, 2 in the top one and 3 in the world.
    EXPECT_EQ(plan.Triangles(), 2 * 10);
}

TEST(DrawPlan, ParticlesAreSortedBackToFrontAndSplitByBlendAndTexture) {
    PlanFixture f;
    const TextureHandle spark = f.assets.AddImage(Image(2, 2));
    CameraPass& pass = f.frame.AddCamera();  // the identity view: larger z is further
    const auto particle = [&](float z, ParticleBlend blend, TextureHandle t = {}) {
        ParticleQuad& p = pass.particles.emplace_back();
        p.position = {0, 0, z};
        p.blend = blend;
        p.texture = t;
    };
    particle(1, ParticleBlend::Alpha);         // 0
    particle(5, ParticleBlend::Additive);      // 1
    particle(3, ParticleBlend::Alpha);         // 2
    particle(2, ParticleBlend::Alpha, spark);  // 3: between 2 and 0, another texture
    particle(9, ParticleBlend::Additive);      // 4
    const PassPlan& plan = f.Plan();
    // Alpha particles come first, furthest to nearest: z 3, 2, 1 are indices 2, 3, 0. Additive
    // ones follow in list order, so 1 at z 5 stays ahead of 4 at z 9.
    EXPECT_EQ(plan.particleOrder, (std::vector<uint32_t>{2, 3, 0, 1, 4}));
    // The spark texture cuts the alpha run into 2, 3 and 0, and the two additive particles share
    // the fourth batch.
    ASSERT_EQ(plan.particles.size(), 4u);
    EXPECT_EQ(plan.particles[3].blend, ParticleBlend::Additive);
    EXPECT_EQ(plan.particles[3].count, 2u);
}

TEST(DrawPlan, ChangingTheFrameDropsItsPlanAndReplanningKeepsCapacity) {
    PlanFixture f;
    for (int i = 0; i < 50; ++i) {
        // One draw in each of 50 passes. Mesh and material are the same throughout, yet batches do
        // not reach across cameras, so 50 draws remain.
        f.Add(f.frame.AddCamera(), f.capsule, {&f.body});
    }
    f.frame.Plan(f.assets);
    ASSERT_NE(f.frame.Planned(), nullptr);
    EXPECT_EQ(f.frame.Planned()->Draws(), 50);
    const size_t capacity = f.frame.Planned()->passes.capacity();
    f.frame.Reset();
    EXPECT_EQ(f.frame.Planned(), nullptr);
    f.frame.AddCamera();
    f.frame.Plan(f.assets);
    // The new plan has one pass without meshes, and the 50 old passes must not leak into its total
    // although their storage is kept.
    EXPECT_EQ(f.frame.Planned()->Draws(), 0);
    EXPECT_EQ(f.frame.Planned()->passes.capacity(), capacity);
    f.frame.AddCanvas(0);
    EXPECT_EQ(f.frame.Planned(), nullptr);
}

}  // namespace
