#include <gtest/gtest.h>

#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(RenderFrame, ResetKeepsCapacityAndSortsStably) {
    RenderFrame frame;
    frame.AddCanvas(5).quads.resize(100);
    frame.AddCanvas(-1);
    frame.AddCanvas(5);
    frame.AddCamera().depth = 2;
    frame.AddCamera().depth = -1;
    std::vector<const Canvas*> canvases;
    frame.SortedCanvases(canvases);
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases[0]->sortingOrder, -1);
    EXPECT_EQ(canvases[1], &frame.Canvases()[0]) << "equal orders keep their order";
    std::vector<const CameraPass*> cameras;
    frame.SortedCameras(cameras);
    EXPECT_FLOAT_EQ(cameras[0]->depth, -1);

    const size_t capacity = frame.Canvases()[0].quads.capacity();
    frame.Reset();
    EXPECT_TRUE(frame.Canvases().empty());
    Canvas& reused = frame.AddCanvas(0);
    EXPECT_TRUE(reused.quads.empty());
    EXPECT_EQ(reused.quads.capacity(), capacity);
    EXPECT_TRUE(frame.AddCamera().meshes.empty());
}

TEST(RenderAssets, HandlesAreNeverReusedAndReleasesAreReported) {
    RenderAssets assets;
    const TextureHandle a = assets.AddImage(Image(2, 2));
    const TextureHandle target = assets.AddRenderTarget(16, 8);
    const TextureHandle depth = assets.DepthOf(target);
    ASSERT_TRUE(depth);
    EXPECT_EQ(assets.FindTexture(depth)->kind, TextureKind::DepthTarget);
    assets.ReleaseTexture(a);
    assets.ReleaseTexture(target);
    EXPECT_EQ(assets.FindTexture(a), nullptr);
    EXPECT_EQ(assets.FindTexture(depth), nullptr) << "a target's depth goes with it";
    const TextureHandle b = assets.AddImage(Image(1, 1));
    EXPECT_NE(b, a);
    std::vector<uint32_t> meshes, textures;
    assets.TakeReleased(meshes, textures);
    EXPECT_EQ(textures, (std::vector<uint32_t>{a.id, target.id, depth.id}));
    assets.TakeReleased(meshes, textures);
    EXPECT_TRUE(textures.empty());
    EXPECT_THROW(assets.AddRenderTarget(0, 4), std::invalid_argument);
    EXPECT_THROW(assets.UpdateImage(depth, Image(1, 1)), std::invalid_argument);
}

}  // namespace
