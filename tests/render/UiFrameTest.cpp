// The frame the UI and particle drawers contribute, built headless: quad counts, sort order, colours,
// fills, desaturation, sprite upload caching, world-space canvases and particle quads.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteGenerator.h"
#include "engine/render/UiRendering.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::render;

// Runs a headless runtime with the UI drawers installed. Tests create scene objects, call Build
// and inspect the frame that comes out, so a whole path is covered: component settings, layout
// during the step, and the quads that are contributed. The runtime and its module live as long as
// one test, which keeps cached sprites from carrying over into the next.
class UiFrame : public ::testing::Test {
protected:
    // Declared before the runtime because Options hands out its address while the runtime is being
    // constructed, and because it then also outlives the runtime, which is destroyed first.
    std::ostringstream log;
    HeadlessRuntime rt{Options()};
    RenderModule& module = rt.AddModule<RenderModule>();

    // Runs after all members are initialised, so the render module has already been added when the
    // UI drawers are installed.
    UiFrame() { InstallUiRendering(rt); }
    HeadlessOptions Options() {
        HeadlessOptions o;
        o.screen = ScreenSettings::Make(540, 960, 320);
        o.logOutput = &log;
        o.diagnosticsOutput = &log;
        return o;
    }
    SceneObject& MakeCanvas(int order, SceneObject* parent = nullptr) {
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Canvas", parent);
        auto& c = o.AddComponent<ui::Canvas>();
        c.SetSortingOrder(order);
        // A canvas with a parent overrides its root's order, while a root canvas has nothing to
        // override.
        c.SetOverrideSorting(parent != nullptr);
        return o;
    }
    ui::Image& MakeImage(SceneObject& parent, render::Rect r, Color color = Color::White()) {
        SceneObject& o = rt.CreateObject<ui::RectTransform>("Image", &parent);
        auto* rect = ui::RectOf(o);
        // Anchors and pivot all sit at the lower left corner, so r is read as position and size
        // measured from the parent's lower left corner, whatever the size of the parent.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({r.width, r.height});
        rect->SetAnchoredPosition({r.x, r.y});
        auto& image = o.AddComponent<ui::Image>();
        image.SetColor(color);
        return image;
    }
    // Steps the runtime first so that changes made by the test have taken effect, then collects
    // the frame. The result refers to the module's own frame, which the next build fills again:
    // tests that compare across builds copy what they need.
    const RenderFrame& Build() {
        rt.Step();
        module.BuildFrame(rt);
        return module.Frame();
    }
    std::vector<const render::Canvas*> Sorted() {
        // These pointers lead into the current frame and must be fetched again after another
        // Build.
        std::vector<const render::Canvas*> out;
        module.Frame().SortedCanvases(out);
        return out;
    }
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Children are drawn in sibling order, so a nested canvas with its own order interrupts its root:
// what comes before and after it ends up in two frame canvases, both with the root's order.
TEST_F(UiFrame, CanvasesSortByEffectiveOrderAndNestedOverridesSplitTheirRoot) {
    SceneObject& top = MakeCanvas(5);
    MakeImage(top, {0, 0, 10, 10}, {0, 0, 1, 1});
    SceneObject& bottom = MakeCanvas(1);
    MakeImage(bottom, {0, 0, 10, 10}, {1, 0, 0, 1});
    SceneObject& popup = MakeCanvas(10, &bottom);
    MakeImage(popup, {5, 5, 10, 10}, {0, 1, 0, 1});
    MakeImage(bottom, {20, 20, 10, 10}, {1, 1, 0, 1});  // after the popup in sibling order
    SceneObject& inherits = rt.CreateObject<ui::RectTransform>("Plain", &bottom);
    inherits.AddComponent<ui::Canvas>().SetSortingOrder(99);  // no override: sorts with its root
    MakeImage(inherits, {0, 0, 5, 5}, {1, 1, 1, 1});
    Build();
    const auto sorted = Sorted();
    // Two pieces of the bottom canvas, the top one and the popup. The canvas without an override
    // gets no entry of its own.
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0]->sortingOrder, 1);
    EXPECT_EQ(sorted[1]->sortingOrder, 1);
    EXPECT_EQ(sorted[2]->sortingOrder, 5);
    EXPECT_EQ(sorted[3]->sortingOrder, 10);
    ASSERT_EQ(sorted[0]->quads.size(), 1u);
    ExpectColor(sorted[0]->quads[0].color, {1, 0, 0, 1});
    // The second piece holds the yellow image that follows the popup and the white one from the
    // inheriting canvas, whose order of 99 is ignored.
    ASSERT_EQ(sorted[1]->quads.size(), 2u);
    ExpectColor(sorted[1]->quads[0].color, {1, 1, 0, 1});
    ExpectColor(sorted[3]->quads[0].color, {0, 1, 0, 1});
    EXPECT_FLOAT_EQ(sorted[3]->quads[0].rect.width, 10);

    // The popup sorts on its own but is still a child, so deactivating the bottom canvas takes it
    // away as well.
    bottom.SetActive(false);
    Build();
    ASSERT_EQ(Sorted().size(), 1u);
    EXPECT_EQ(Sorted()[0]->sortingOrder, 5);
}

TEST_F(UiFrame, ColourIsColourTimesTintWithGroupAlphaAndInvisibleGraphicsAreSkipped) {
    SceneObject& canvas = MakeCanvas(0);
    SceneObject& group = rt.CreateObject<ui::RectTransform>("Group", &canvas);
    group.AddComponent<ui::CanvasGroup>().SetAlpha(0.5f);
    ui::Image& tinted = MakeImage(group, {0, 0, 10, 10}, {1, 0.5f, 1, 1});
    tinted.SetTint({0.5f, 1, 1, 0.8f});
    MakeImage(canvas, {0, 0, 10, 10}, {1, 1, 1, 0});  // transparent: no quad
    ui::Image& empty = MakeImage(canvas, {0, 0, 10, 10});
    empty.SetType(ui::ImageType::Filled);
    // A filled image with nothing filled covers no area, so it contributes no quad, just like the
    // transparent one above.
    empty.SetFillAmount(0);
    const RenderFrame& f = Build();
    ASSERT_EQ(f.Canvases().size(), 1u);
    ASSERT_EQ(f.Canvases()[0].quads.size(), 1u);
    ExpectColor(f.Canvases()[0].quads[0].color, {0.5f, 0.5f, 1, 0.4f});
}

TEST_F(UiFrame, SlicedImagesKeepTheirCornersTiledOnesRepeatAndAMissingSpriteDrawsTheChecker) {
    // A 40 x 20 sprite with a border of 8 left and right, 4 at the bottom and top.
    auto sprite = std::make_shared<const Sprite>(
        Sprite{"panel", GenerateSprite({.width = 40, .height = 20}), SpriteBorder{8, 4, 8, 4}});
    SceneObject& canvas = MakeCanvas(0);
    ui::Image& sliced = MakeImage(canvas, {100, 50, 300, 60});
    sliced.SetSprite(sprite);
    sliced.SetType(ui::ImageType::Sliced);
    // A copy, not a reference, since the variable is assigned again from later builds below.
    auto quads = Build().Canvases()[0].quads;
    ASSERT_EQ(quads.size(), 9u);
    // Rows bottom to top, columns left to right: the corners keep 8 x 4 pixels and their corner of the
    // texture, the centre fills the rest.
    EXPECT_FLOAT_EQ(quads[0].rect.x, 100);
    EXPECT_FLOAT_EQ(quads[0].rect.width, 8);
    EXPECT_FLOAT_EQ(quads[0].rect.height, 4);
    EXPECT_FLOAT_EQ(quads[0].uv.width, 8.f / 40);
    EXPECT_FLOAT_EQ(quads[0].uv.height, 4.f / 20);
    // Index 4 is the middle of the 3 x 3 grid. It starts at 100 + 8, and 300 - 2 x 8 leaves 284 in
    // width, 60 - 2 x 4 leaves 52 in height. In the texture it starts at 8 / 40 and spans 24 / 40.
    EXPECT_FLOAT_EQ(quads[4].rect.x, 108);
    EXPECT_FLOAT_EQ(quads[4].rect.width, 284);
    EXPECT_FLOAT_EQ(quads[4].rect.height, 52);
    EXPECT_FLOAT_EQ(quads[4].uv.x, 0.2f);
    EXPECT_FLOAT_EQ(quads[4].uv.width, 0.6f);
    // The last quad ends exactly at the upper right corner of the rectangle, 100 + 300 and 50 +
    // 60, and at the right edge of the texture.
    EXPECT_FLOAT_EQ(quads[8].rect.x + quads[8].rect.width, 400);
    EXPECT_FLOAT_EQ(quads[8].rect.y + quads[8].rect.height, 110);
    EXPECT_FLOAT_EQ(quads[8].uv.x + quads[8].uv.width, 1);

    // Without the centre; and a rectangle narrower than both borders shares the width between them.
    sliced.SetFillCenter(false);
    // Only the centre quad drops out; the eight around it remain.
    EXPECT_EQ(Build().Canvases()[0].quads.size(), 8u);
    sliced.SetFillCenter(true);
    ui::RectOf(sliced.GetObject())->SetSizeDelta({10, 60});
    quads = Build().Canvases()[0].quads;
    // Both borders together want 16 but only 10 is there, so each is scaled to 8 x 10 / 16 = 5.
    // That leaves the middle column without width, and three rows of two quads remain.
    ASSERT_EQ(quads.size(), 6u);  // no middle column
    EXPECT_FLOAT_EQ(quads[0].rect.width, 5);

    // Tiled: a 100 x 30 rectangle of a 40 x 20 sprite without a border is 3 x 2 tiles, the last cut.
    auto tile = std::make_shared<const Sprite>(Sprite{"tile", GenerateSprite({.width = 40, .height = 20})});
    sliced.SetSprite(tile);
    sliced.SetType(ui::ImageType::Tiled);
    ui::RectOf(sliced.GetObject())->SetSizeDelta({100, 30});
    quads = Build().Canvases()[0].quads;
    // In width 100 / 40 gives tiles of 40, 40 and 20, in height 30 / 20 gives rows of 20 and 10.
    // Index 2 ends the bottom row and index 5 the top one, and a cut tile shows the matching part
    // of the texture instead of a squeezed whole.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[0].rect.width, 40);
    EXPECT_FLOAT_EQ(quads[0].uv.width, 1);
    EXPECT_FLOAT_EQ(quads[2].rect.width, 20);
    EXPECT_FLOAT_EQ(quads[2].uv.width, 0.5f);
    EXPECT_FLOAT_EQ(quads[5].rect.height, 10);
    EXPECT_FLOAT_EQ(quads[5].uv.height, 0.5f);

    // A sprite without pixels: one quad of the checker, white, whatever the image's colour.
    sliced.SetSprite(std::make_shared<const Sprite>());
    // Blue on purpose: if the image's colour reached the checker, the comparison with white below
    // would fail.
    sliced.SetColor({0, 0, 1, 1});
    quads = Build().Canvases()[0].quads;
    ASSERT_EQ(quads.size(), 1u);
    // A sprite without pixels still gets a texture, that of the checker. An image with no sprite
    // at all is a plain coloured quad with an empty handle.
    EXPECT_TRUE(quads[0].texture);
    ExpectColor(quads[0].color, Color::White());
    // The texture coordinates grow with the rectangle, one unit for every two cells, so the cells
    // keep their size instead of stretching with the image.
    EXPECT_FLOAT_EQ(quads[0].uv.width, 100 / (2 * UiDrawer::kPlaceholderCell));
}

TEST_F(UiFrame, FillsMapToTheQuadFill) {
    // Pairs the settings of a UI image with the fill expected on its quad. The component and the
    // renderer each have an enum called FillMethod, and the ui:: prefix tells them apart.
    struct Case {
        ui::FillMethod method;
        int origin;
        bool clockwise;
        FillMethod fill;
        bool fromEnd;
    };
    const Case cases[] = {
        {ui::FillMethod::Horizontal, 0, true, FillMethod::Horizontal, false},
        {ui::FillMethod::Horizontal, 1, true, FillMethod::Horizontal, true},
        {ui::FillMethod::Vertical, 0, true, FillMethod::Vertical, false},
        {ui::FillMethod::Vertical, 1, true, FillMethod::Vertical, true},
        {ui::FillMethod::Radial360, 2, true, FillMethod::Radial360, false},
        {ui::FillMethod::Radial360, 2, false, FillMethod::Radial360, true},
    };
    SceneObject& canvas = MakeCanvas(0);
    // One image per case under the same canvas. Quads come out in the order of creation, so quad i
    // belongs to case i.
    for (const Case& c : cases) {
        ui::Image& image = MakeImage(canvas, {0, 0, 10, 10});
        image.SetType(ui::ImageType::Filled);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(0.25f);
    }
    // Its fill amount is left alone and counts as full, so the quad needs no fill at all.
    ui::Image& full = MakeImage(canvas, {0, 0, 10, 10});
    full.SetType(ui::ImageType::Filled);
    ui::Image& simple = MakeImage(canvas, {0, 0, 10, 10});
    simple.SetFillAmount(0.1f);  // not a filled image: drawn whole
    const auto& quads = Build().Canvases()[0].quads;
    // Six cases and the two images after them, each with exactly one quad.
    ASSERT_EQ(quads.size(), std::size(cases) + 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(quads[i].fill, cases[i].fill) << i;
        // For straight fills the flag follows the origin, 1 being the far end. For radial ones the
        // origin stays at 2 and going counterclockwise sets the flag.
        EXPECT_EQ(quads[i].fillFromEnd, cases[i].fromEnd) << i;
        EXPECT_FLOAT_EQ(quads[i].fillAmount, 0.25f) << i;
    }
    EXPECT_EQ(quads[std::size(cases)].fill, FillMethod::None);
    EXPECT_EQ(quads[std::size(cases) + 1].fill, FillMethod::None);
}

// Two images share a sprite object, one of them through a desaturating material, and a third has
// no sprite. The material changes only the desaturation value of the quad, so it must not lead to
// a second upload.
TEST_F(UiFrame, SpritesUploadOnceAndDesaturatingMaterialsGreyTheirGraphic) {
    auto sprite =
        std::make_shared<const Sprite>(Sprite{"dot", GenerateSprite({.shape = SpriteShape::Circle})});
    SceneObject& canvas = MakeCanvas(0);
    MakeImage(canvas, {0, 0, 10, 10}).SetSprite(sprite);
    ui::Image& grey = MakeImage(canvas, {0, 0, 10, 10});
    grey.SetSprite(sprite);
    grey.SetMaterial(std::make_shared<const Material>("Grey", "UI/Desaturate"));
    // Not const like the one before, since a value is set on it. It shows the second way to grey a
    // graphic: an amount between 0 and 1 instead of a shader that always means 1.
    auto half = std::make_shared<Material>("Half", "UI/Default");
    half->SetFloat("_Desaturate", 0.5f);
    MakeImage(canvas, {0, 0, 10, 10}).SetMaterial(half);
    const auto& quads = Build().Canvases()[0].quads;
    ASSERT_EQ(quads.size(), 3u);
    ASSERT_TRUE(quads[0].texture);
    EXPECT_EQ(quads[1].texture, quads[0].texture);
    EXPECT_FALSE(quads[2].texture);
    EXPECT_EQ(quads[0].desaturate, 0);
    EXPECT_EQ(quads[1].desaturate, 1);
    EXPECT_EQ(quads[2].desaturate, 0.5f);
    // Copied out before the next build, which refills the frame that quads refers to.
    const TextureHandle first = quads[0].texture;
    Build();
    EXPECT_EQ(module.Frame().Canvases()[0].quads[0].texture, first);
    // One entry after two builds and two images with this sprite.
    EXPECT_EQ(rt.Holder<UiRendering>()->Ui().CachedSprites(), 1u);
}

TEST_F(UiFrame, TextIsLaidOutInItsRectWithColourRunsTintAndGroupAlpha) {
    SceneObject& canvas = MakeCanvas(0);
    canvas.AddComponent<ui::CanvasGroup>().SetAlpha(0.5f);
    SceneObject& label = rt.CreateObject<ui::RectTransform>("Label", &canvas);
    auto* rect = ui::RectOf(label);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({400, 100});
    rect->SetAnchoredPosition({50, 200});
    auto& text = label.AddComponent<ui::Text>();
    text.SetText("<color=#ff0000>AB</color> CD");
    text.SetColor({0, 0, 1, 1});
    text.SetTint({1, 1, 1, 0.5f});
    text.SetFontSize(40);
    text.SetAlignment(ui::TextAnchor::MiddleRight);
    const auto& quads = Build().Canvases()[0].quads;
    ASSERT_EQ(quads.size(), 4u);  // the space draws nothing
    // The tag replaces the text's blue with red but keeps the other factors: the tint and the
    // canvas group each halve alpha, which gives 0.25. The untagged letters get the same alpha.
    ExpectColor(quads[0].color, {1, 0, 0, 0.25f});
    ExpectColor(quads[3].color, {0, 0, 1, 0.25f});
    EXPECT_EQ(quads[0].texture, module.FontTexture());
    for (const UiQuad& q : quads) {
        // A slack of 1 on both sides, as a glyph may reach slightly past its line's bounds.
        EXPECT_GE(q.rect.x, 50 - 1);
        EXPECT_LE(q.rect.Right(), 450 + 1);
        // The text is 40 high in a box of 100, so centring leaves far more than 10 free below and
        // above. Text aligned to the top or bottom would come closer.
        EXPECT_GT(q.rect.y, 200 + 10);  // vertically centred in 200..300
        EXPECT_LT(q.rect.Top(), 300 - 10);
    }
    // The last letter ends within 10 of the box's right edge at 450.
    EXPECT_GT(quads[3].rect.Right(), 440) << "right-aligned";
}

TEST_F(UiFrame, WorldSpaceCanvasesBecomeCameraFacingWorldQuadsPerPass) {
    SceneObject& camObject = rt.CreateObject("Camera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    camObject.AddComponent<Camera>();
    SceneObject& bar = rt.CreateObject<ui::RectTransform>("Bar");
    bar.AddComponent<ui::Canvas>().SetRenderMode(ui::RenderMode::WorldSpace);
    bar.GetTransform().SetPosition({1, 2, 3});  // after the switch: enabling fitted it as an overlay
    bar.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    ui::RectOf(bar)->SetSizeDelta({100, 20});
    // Same size as the canvas, so the middle of this image is the position of the bar, which the
    // check on the centre relies on.
    MakeImage(bar, {0, 0, 100, 20}, {1, 0, 0, 1});  // covers the bar
    const RenderFrame& f = Build();
    // A world-space canvas does not join the screen canvases. Its quads go into the camera's pass
    // instead, since the way they face depends on the camera.
    EXPECT_TRUE(f.Canvases().empty());
    ASSERT_EQ(f.Cameras().size(), 1u);
    ASSERT_EQ(f.Cameras()[0].worldQuads.size(), 1u);
    const WorldQuad& w = f.Cameras()[0].worldQuads[0];
    // The rectangle stays in canvas units; the scale of 0.01 is in the model matrix.
    EXPECT_NEAR(w.quad.rect.width, 100, 1e-3f);
    // Sends the middle of the rectangle through the model matrix, which has to end up at the bar's
    // world position (1, 2, 3).
    const Vec3 centre = w.model.MultiplyPoint3x4({w.quad.rect.Center().x, w.quad.rect.Center().y, 0});
    EXPECT_NEAR(centre.x, 1, 1e-3f);
    EXPECT_NEAR(centre.y, 2, 1e-3f);
    EXPECT_NEAR(centre.z, 3, 1e-3f);
    // Turning the camera turns the quad with it.
    camObject.GetTransform().SetEulerAngles({0, 90, 0});
    // This build refills the frame, so f and w from above describe the earlier one and are not
    // used again.
    const WorldQuad& turned = Build().Cameras()[0].worldQuads[0];
    // Normalised because the matrix also carries the canvas scale, and only the direction is
    // compared with the camera's right.
    const Vec3 right = turned.model.MultiplyVector({1, 0, 0}).Normalized();
    const Vec3 cameraRight = camObject.GetTransform().Right();
    EXPECT_NEAR(right.x, cameraRight.x, 1e-3f);
    EXPECT_NEAR(right.z, cameraRight.z, 1e-3f);
}

TEST_F(UiFrame, ParticlesBecomeQuadsBlendedByTheRenderersMaterial) {
    rt.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& o = rt.CreateObject("Sparks");
    o.GetTransform().SetPosition({5, 0, 0});
    fx::ParticleSettings s;
    s.maxParticles = 10;
    // Without a rate the system emits nothing by itself, so the number of particles is exactly
    // what Emit asks for.
    s.rateOverTime = 0;
    // With no speed the particles stay at the emitter, so their world position can be compared
    // with that of the object.
    s.startSpeed = {0, 0};
    s.startColor.colorMin = {1, 0.5f, 0, 1};
    auto& system = o.AddComponent<fx::ParticleSystem>();
    system.SetSettings(s);
    auto& renderer = o.AddComponent<ParticleSystemRenderer>();
    auto additive = std::make_shared<Material>("Sparks", "ParticlesAdditive");
    additive->SetColor("_Color", {1, 1, 1, 0.5f});
    renderer.SetMaterial(additive);
    rt.Step();
    system.Emit(6);
    // Called directly instead of through Build, which would step the simulation between emitting
    // and collecting.
    module.BuildFrame(rt);
    const auto& particles = module.Frame().Cameras()[0].particles;
    ASSERT_EQ(particles.size(), 6u);
    EXPECT_EQ(particles[0].blend, ParticleBlend::Additive);
    EXPECT_NEAR(particles[0].position.x, 5, 1e-4f);  // local space carried into the world
    // The particle's start colour times the material's _Color, whose alpha of 0.5 halves that of
    // the quad.
    ExpectColor(particles[0].color, {1, 0.5f, 0, 0.5f});
    renderer.SetMaterial(nullptr);
    module.BuildFrame(rt);
    // Without a material the blend falls back to alpha. The same particles are collected again, as
    // no step has run in between.
    EXPECT_EQ(module.Frame().Cameras()[0].particles[0].blend, ParticleBlend::Alpha);
    renderer.SetEnabled(false);
    module.BuildFrame(rt);
    // The particles are still alive in the system; only a disabled renderer keeps them out of the
    // frame.
    EXPECT_TRUE(module.Frame().Cameras()[0].particles.empty());
}

}  // namespace
