// The render components over a headless runtime: registration into the frame, material instances, camera
// maths, render textures, copies, warm-up and content loading of materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Assets.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveDetail.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"

namespace {

using namespace engine;
using namespace engine::render;

// A headless runtime with a portrait screen and a render module, plus helpers for a camera and a
// cube. The module lives in rt, so rt has to be declared first.
struct Scene3D : ::testing::Test {
    HeadlessRuntime rt{HeadlessOptions{.screen = ScreenSettings::Make(540, 960, 160)}};
    RenderModule& module = rt.AddModule<RenderModule>();
    // Built in a lambda because the colour has to be set before the material is held as const, the
    // form in which renderers share it.
    std::shared_ptr<const Material> red = [] {
        auto m = std::make_shared<Material>("Red", "Lit");
        m->SetColor("_Color", {1, 0, 0, 1});
        return m;
    }();

    // The default place is 10 units in front of the origin, looking along +z, so objects near the
    // origin are in view.
    Camera& AddCamera(Vec3 at = {0, 0, -10}) {
        SceneObject& o = rt.CreateObject("Camera");
        o.GetTransform().SetPosition(at);
        Camera& c = o.AddComponent<Camera>();
        c.SetMain(true);
        return c;
    }
    // No shape is set: a new MeshRenderer draws the built-in cube, which the first test confirms
    // through the mesh handle.
    MeshRenderer& AddCube(const char* name = "Cube") {
        MeshRenderer& r = rt.CreateObject(name).AddComponent<MeshRenderer>();
        r.SetSharedMaterial(red);
        return r;
    }
};

TEST_F(Scene3D, FrameListsEnabledRenderersPerCameraWithTheLight) {
    AddCamera();
    SceneObject& sun = rt.CreateObject("Sun");
    // The direction is normalised: (0, -1, 0.2) has length 1.02, so the y checked below is -1 /
    // 1.02 = -0.98.
    sun.GetTransform().SetRotation(Quat::LookRotation({0, -1, 0.2f}));
    sun.AddComponent<Light>().SetAmbient({0.1f, 0.2f, 0.3f, 1});
    MeshRenderer& cube = AddCube();
    cube.GetTransform().SetPosition({1, 2, 3});
    MeshRenderer& hidden = AddCube("Hidden");
    hidden.GetObject().SetActive(false);
    // Of the three renderers only the cube may be listed: "Hidden" is inactive and this one has no
    // material.
    MeshRenderer& noMaterial = rt.CreateObject("Bare").AddComponent<MeshRenderer>();
    (void)noMaterial;

    // Tests build the frame themselves, since stepping the headless runtime does not.
    module.BuildFrame(rt);
    ASSERT_EQ(module.Frame().Cameras().size(), 1u);
    const CameraPass& pass = module.Frame().Cameras()[0];
    ASSERT_EQ(pass.meshes.size(), 1u);
    EXPECT_EQ(pass.meshes[0].materials[0], red.get());
    // The fourth column of the model matrix holds the translation, so m[3][1] is the y of the
    // position (1, 2, 3).
    EXPECT_FLOAT_EQ(pass.meshes[0].model.m[3][1], 2);
    EXPECT_EQ(pass.meshes[0].mesh, module.PrimitiveMesh(PrimitiveType::Cube));
    EXPECT_FLOAT_EQ(pass.ambient.b, 0.3f);
    EXPECT_NEAR(pass.light.direction.y, -0.98f, 0.01f);
    EXPECT_EQ(module.Frame().screenSize, (Vec2{540, 960}));

    // Disabling and destroying take renderers out of the next frame.
    cube.SetEnabled(false);
    module.BuildFrame(rt);
    EXPECT_TRUE(module.Frame().Cameras()[0].meshes.empty());
    // Activated and destroyed between two frames: a renderer that joined must also leave again, or
    // the next frame would list a destroyed object.
    hidden.GetObject().SetActive(true);
    rt.DestroyImmediate(hidden.GetObject());
    module.BuildFrame(rt);
    EXPECT_TRUE(module.Frame().Cameras()[0].meshes.empty());
}

TEST_F(Scene3D, SecondMaterialIsAnOverlayAndCullingMaskFiltersLayers) {
    Camera& cam = AddCamera();
    MeshRenderer& body = AddCube("Body");
    auto flash = std::make_shared<Material>("Flash", "Unlit");
    // Two materials on one renderer give one entry that is drawn with both, not two entries.
    body.SetSharedMaterials({red, flash});
    MeshRenderer& other = AddCube("OnLayer5");
    other.GetObject().SetLayer(5);
    // The mask has one bit per layer. Clearing bit 5 hides layer 5 and keeps the others, so only
    // "Body" is left.
    cam.SetCullingMask(~(1 << 5));
    module.BuildFrame(rt);
    const CameraPass& pass = module.Frame().Cameras()[0];
    ASSERT_EQ(pass.meshes.size(), 1u);
    EXPECT_EQ(pass.meshes[0].materialCount, 2);
    EXPECT_EQ(pass.meshes[0].materials[1], flash.get());
}

TEST_F(Scene3D, GetMaterialMakesAnOwnedInstanceAndLeavesTheSharedOneAlone) {
    MeshRenderer& r = AddCube();
    EXPECT_FALSE(r.HasInstance());
    // The first call copies the shared material into one that the renderer owns and draws from
    // then on. GetSharedMaterial still returns the original, and red is not changed by edits to
    // the copy.
    Material& mine = r.GetMaterial();
    EXPECT_EQ(mine.Name(), "Red (Instance)");
    EXPECT_EQ(&r.GetMaterial(), &mine);  // one instance per slot
    mine.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_FLOAT_EQ(red->GetMainColor().g, 0);
    EXPECT_EQ(r.DrawnMaterial(0), &mine);
    EXPECT_EQ(r.GetSharedMaterial(), red);

    // A new shared material replaces (destroys) the instance of that slot.
    auto blue = std::make_shared<Material>("Blue", "Lit");
    // The reference mine is dead after this call, so the checks below ask the renderer again.
    r.SetSharedMaterial(blue);
    EXPECT_FALSE(r.HasInstance());
    EXPECT_EQ(r.DrawnMaterial(0), blue.get());
    EXPECT_EQ(r.GetMaterial().Name(), "Blue (Instance)");
    // This renderer has a single slot. An index beyond it throws instead of adding a slot.
    EXPECT_THROW(r.GetMaterial(3), std::out_of_range);
    rt.DestroyImmediate(r.GetObject());  // the instance goes with the renderer (LeakSanitizer checks)
}

TEST_F(Scene3D, CameraMapsBetweenWorldAndScreen) {
    Camera& cam = AddCamera({0, 0, -10});
    EXPECT_EQ(Camera::Main(rt), &cam);
    EXPECT_FLOAT_EQ(cam.Aspect(), 540.f / 960.f);
    // The centre of a 540 x 960 screen is (270, 480). The z of a screen point is the distance in
    // front of the camera, here from -10 to 0, so 10.
    const Vec3 centre = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270, 1e-3);
    EXPECT_NEAR(centre.y, 480, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // Up in the world is up on the screen (origin bottom-left).
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 0}).y, 480);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, 270);

    // The third number is the depth at which to place the point. A pixel alone would only give a
    // ray, as ScreenPointToRay does.
    const Vec3 back = cam.ScreenToWorldPoint({400, 700, 10});
    const Vec3 again = cam.WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 400, 1e-2);
    EXPECT_NEAR(again.y, 700, 1e-2);
    const Ray ray = cam.ScreenPointToRay({270, 480});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4);

    cam.SetEnabled(false);
    // The main flag is still set, but a disabled camera does not count.
    EXPECT_EQ(Camera::Main(rt), nullptr);
}

// Without a render module (the headless game) the main camera is found without searching the scene, and
// among several main cameras the first in scene order wins.
// Round primitives are listed at the coarsest level of detail whose outline stays within half a pixel of
// the true curve at their size on screen (60 degrees, 960 pixels high: 831 pixels per unit at distance 1;
// levels 3, 2, 1 hold radii up to 6.6, 14.7 and 26 pixels). Cubes and anything that may reach the camera's
// plane keep the full mesh.
TEST_F(Scene3D, RoundPrimitivesTakeTheLevelOfDetailTheirSizeOnScreenCallsFor) {
    Camera& cam = AddCamera({0, 0, -10});
    struct Case {
        const char* name;
        PrimitiveType type;
        Vec3 at, scale;
        int level;
    };
    // The names give the radius on screen, measured at the distance of the nearest point. The
    // close-up ball has radius 4 and its centre is 10 away, so its front is 6 away: 831 * 4 / 6 =
    // 554. The long bone counts with its largest scale, 3: radius 1.5, reaching 3 towards the
    // camera, 831 * 1.5 / (100 - 3) = 12.9. That is above the 6.6 of level 3 and within the 14.7
    // of level 2.
    const Case cases[] = {
        {"a close-up ball (554 px)", PrimitiveType::Sphere, {0, 0, 0}, {8, 8, 8}, 0},
        {"a far ball (1.3 px)", PrimitiveType::Sphere, {0, 0, 300}, {1, 1, 1}, 3},
        {"a bone (7.9 px)", PrimitiveType::Capsule, {2, 0, 30}, {0.6f, 0.75f, 0.6f}, 2},
        {"a long thin bone: its largest scale counts (12.9 px)",
         PrimitiveType::Capsule,
         {0, 0, 90},
         {0.1f, 3, 0.1f},
         2},
        {"a cylinder (17.4 px)", PrimitiveType::Cylinder, {0, 0, 15}, {1, 1, 1}, 1},
        {"around the camera", PrimitiveType::Sphere, {0, 0, -10}, {1, 1, 1}, 0},
        {"behind the camera", PrimitiveType::Capsule, {0, 0, -30}, {1, 1, 1}, 0},
        {"a far cube", PrimitiveType::Cube, {0, 0, 300}, {1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        MeshRenderer& r = rt.CreateObject(c.name).AddComponent<MeshRenderer>();
        r.SetPrimitive(c.type);
        r.SetSharedMaterial(red);
        r.GetTransform().SetPosition(c.at);
        r.GetTransform().SetLocalScale(c.scale);
    }
    module.BuildFrame(rt);
    const CameraPass& pass = module.Frame().Cameras()[0];
    ASSERT_EQ(pass.meshes.size(), std::size(cases));
    // Entry i is compared with case i, so this relies on the pass listing renderers in the order
    // they were created.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pass.meshes[i].mesh, module.PrimitiveMesh(c.type, c.level));
        if (c.level > 0) {  // never coarser than the tolerance allows at the centre's distance
            const float scale = std::max({c.scale.x, c.scale.y, c.scale.z});
            // The radius in pixels is the gap between the projected centre and a point half a
            // scaled unit beside it, so it does not depend on the estimate the module makes.
            const float radius =
                cam.WorldToScreenPoint(c.at + Vec3{0.5f * scale, 0, 0}).x - cam.WorldToScreenPoint(c.at).x;
            const float segments = static_cast<float>(PrimitiveSegments(c.level));
            // A circle of radius r drawn with n straight sides strays from the true curve by at
            // most r * (1 - cos(pi / n)), in the middle of a side. With 8 sides and 6.5 pixels
            // that is 0.49 pixels.
            EXPECT_LE(radius * (1 - std::cos(3.14159265f / segments)), kSilhouetteTolerancePixels);
        }
    }
    // A mesh of its own is drawn as it is, however small.
    MeshRenderer& custom = rt.CreateObject("Custom").AddComponent<MeshRenderer>();
    // The same geometry as the built-in sphere, at the distance where that one drops to level 3.
    // Only the handle tells them apart, and it must come through unchanged.
    const MeshHandle own = module.Assets().AddMesh(MakeSphere());
    custom.SetMesh(own);
    custom.SetSharedMaterial(red);
    custom.GetTransform().SetPosition({0, 0, 300});
    module.BuildFrame(rt);
    EXPECT_EQ(module.Frame().Cameras()[0].meshes.back().mesh, own);
}

TEST_F(Scene3D, MainCameraFollowsEnablingAndTheMainFlag) {
    Camera& first = AddCamera();
    Camera& second = AddCamera();
    EXPECT_EQ(Camera::Main(rt), &first);
    first.SetMain(false);
    // Both cameras are flagged as main at first. Clearing the flag on the first hands the role to
    // the second without disabling anything.
    EXPECT_EQ(Camera::Main(rt), &second);
    first.SetMain(true);
    second.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(rt), &first);
    rt.DestroyImmediate(first.GetObject());
    // The first camera is gone and the second is inactive, so there is no main camera, and callers
    // must expect null.
    EXPECT_EQ(Camera::Main(rt), nullptr);
    // The second camera kept its flag while inactive, so activating its object is enough to make
    // it main again.
    second.GetObject().SetActive(true);
    EXPECT_EQ(Camera::Main(rt), &second);
}

TEST_F(Scene3D, CameraRendersIntoATextureWithDepthAndCopiesCompletely) {
    Camera& photo = AddCamera();
    const TextureHandle target = module.CreateRenderTexture(256, 128);
    photo.SetTargetTexture(target);
    photo.SetBackgroundColor(Color::Clear());
    photo.SetDepthTextureRequested(true);
    photo.SetFieldOfView(35);
    photo.SetDepth(-1);
    // The aspect comes from the target, 256 / 128 = 2, and no longer from the screen.
    EXPECT_FLOAT_EQ(photo.Aspect(), 2);
    EXPECT_EQ(photo.DepthTexture(), module.Assets().DepthOf(target));

    Runtime& base = rt;
    RegisterEngineContentTypes(base);
    RegisterRenderContentTypes(base);
    // The copy must carry over each setting changed above that is checked here. One left out would
    // show up as its default.
    SceneObject& copy = Instantiate(rt, photo.GetObject());
    Camera* c = copy.GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TargetTexture(), target);
    EXPECT_FLOAT_EQ(c->FieldOfView(), 35);
    EXPECT_TRUE(c->DepthTextureRequested());
    EXPECT_EQ(c->BackgroundColor().a, 0);

    module.BuildFrame(rt);
    // The original and its copy both draw. They have the same target and background, so the checks
    // on the first pass hold whichever of the two it is.
    ASSERT_EQ(module.Frame().Cameras().size(), 2u);
    EXPECT_EQ(module.Frame().Cameras()[0].target, target);
    EXPECT_FLOAT_EQ(module.Frame().Cameras()[0].background.a, 0);
}

TEST_F(Scene3D, WarmUpCountsKnownVariantsHeadless) {
    // Four variants are asked for, but no shader is called "Nope". It is left out of the count and
    // does not stop the others.
    ShaderVariantCollection c{"level",
                              {{"Lit", {}}, {"Lit", {"TWO_TONE"}}, {"UI/Default", {}}, {"Nope", {}}}};
    EXPECT_EQ(module.WarmUp(c), 3);
    EXPECT_EQ(static_cast<HeadlessRenderBackend&>(module.Backend()).VariantsWarmed(), 3);
}

TEST_F(Scene3D, HeadlessStepsBuildNoFrame) {
    AddCamera();
    AddCube();
    // Stepping runs the scene without drawing, even with a camera and a cube present. A test that
    // needs a frame calls BuildFrame.
    rt.Step(3);
    EXPECT_EQ(static_cast<HeadlessRenderBackend&>(module.Backend()).FramesRendered(), 0);
}

// Gives each test its own content folder and a runtime that loads materials and sprites from it.
struct MaterialFiles : ::testing::Test {
    // The test's name is part of the path, so tests running side by side do not overwrite or
    // delete each other's files. GoogleTest knows the current test before it constructs the
    // fixture, so the name can be read here.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("wc-mat-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    HeadlessRuntime rt;
    void SetUp() override {
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "sprites");
        Runtime& base = rt;
        RegisterEngineContentTypes(base);
        RegisterRenderContentTypes(base);
        // Asset paths in the tests, such as "materials/body.json", are relative to this folder.
        rt.Holder<Assets>()->SetRoot(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right away. The folder in the path must already exist, as a stream does not create
    // it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
};

TEST_F(MaterialFiles, MaterialJsonLoadsShaderAndProperties) {
    Write("materials/body.json",
          R"({"shader": "Lit", "properties": {"_Color": [1, 0.5, 0], "_Color2": [0, 0, 1, 1]}})");
    auto m = rt.Holder<Assets>()->Load<Material>("materials/body.json");
    // The JSON holds no name: the material takes it from the file name without folder or
    // extension.
    EXPECT_EQ(m->Name(), "body");
    EXPECT_EQ(m->ShaderName(), "Lit");
    EXPECT_FLOAT_EQ(m->GetMainColor().g, 0.5f);
    // A colour with three channels gets alpha 1.
    EXPECT_FLOAT_EQ(m->GetMainColor().a, 1);
    EXPECT_TRUE(m->HasProperty("_Color2"));
}

TEST_F(MaterialFiles, BadMaterialAndSpriteFilesNameTheProblem) {
    // Each entry is a file with one mistake and a fragment that the error must contain, mostly the
    // path of the bad value inside the JSON. Borders are judged by their sum: 8 + 9 = 17 does not
    // fit a width of 16, and 4 + 5 = 9 does not fit the 8 pixels of tile.png. 1e39 is a valid
    // double but beyond the range of a float, so it counts as not finite.
    const struct {
        std::string path;
        std::string text;
        std::string message;
    } cases[] = {
        {"materials/a.json", R"({"shader": "Shiny"})", "unknown shader \"Shiny\""},
        {"materials/b.json", R"({"shader": "Lit", "properties": {"_Color": "red"}})", "/properties/_Color"},
        {"materials/c.json", R"({"properties": {}})", "/shader"},
        {"materials/f.json", R"({"shader": "Lit", "properties": {"_Colour": [1, 0, 0]}})",
         "/properties/_Colour: shader \"Lit\" has no property \"_Colour\""},
        {"materials/g.json", R"({"shader": "Crack", "properties": {"_Cutoff": 1e39}})",
         "/properties/_Cutoff: expected a finite number"},
        {"materials/h.json", R"({"shader": "Lit", "properties": {"_Color": [1e300, 0, 0]}})",
         "/properties/_Color: expected a colour"},
        {"materials/i.json", R"({"shader": "Lit", "properties": {"_Color": 0.5}})", "/properties/_Color"},
        {"materials/j.json", R"({"shader": "Crack", "properties": {"_Cutoff": [1, 1, 1]}})",
         "/properties/_Cutoff: expected a finite number"},
        // A name as long as the file is cut in the message.
        {"materials/k.json", R"({"shader": "Lit", "properties": {")" + std::string(100000, 'p') + R"(": 1}})",
         "has no property \"" + std::string(57, 'p') + "...\""},
        {"sprites/d.json", R"({"shape": "hexagon"})", "/shape"},
        {"sprites/e.json", R"({"shape": "circle", "width": 0})", "size"},
        {"sprites/f.json", R"({"shape": "circle", "border": -1})", "/border"},
        {"sprites/g.json", R"({"shape": "circle", "border": [1, 2, 3]})", "/border"},
        {"sprites/h.json", R"({"shape": "circle", "width": 16, "border": [8, 0, 9, 0]})", "larger than"},
        {"sprites/i.json", R"({"shape": "icon", "icon": "hand", "plate": "hexagon"})", "/plate"},
        {"sprites/j.json", R"({"image": "sprites/none.png", "border": 2})",
         "/image: asset \"sprites/none.png\""},
        {"sprites/k.json", R"({"image": "sprites/tile.png", "shape": "circle"})", "/shape: a sprite drawn"},
        {"sprites/l.json", R"({"image": "sprites/tile.png", "border": [4, 0, 5, 0]})", "larger than the 8x6"},
        {"sprites/m.json", R"({"image": "materials/a.json"})", "not an image file under sprites/"},
        {"sprites/n.json", R"({"image": 3})", "/image: expected"},
        // Numbers are checked in the type they are stored in: no int from 1e10, no infinite float.
        {"sprites/o.json", R"({"shape": "circle", "width": 1e10})",
         "/width: expected an integer, got 10000000000.0"},
        {"sprites/p.json", R"({"shape": "roundedRect", "radius": 1e39})",
         "/radius: expected a finite number, got 1e+39"},
    };
    // A real 8 x 6 image, so the cases that name it get past the lookup and fail for the reason
    // they are meant to test.
    SavePng((dir / "sprites/tile.png").string(), Image(8, 6));
    // All files are written before the first load, so a description that names another file, as
    // m.json names materials/a.json, finds it on disk whatever the order of the table.
    for (const auto& c : cases) {
        Write(c.path, c.text);
    }
    for (const auto& c : cases) {
        try {
            // The folder decides the asset type to load, so a new case must go under materials or
            // sprites.
            if (std::string(c.path).starts_with("materials"))
                rt.Holder<Assets>()->Load<Material>(c.path);
            else
                rt.Holder<Assets>()->Load<Sprite>(c.path);
            // FAIL returns from the test at once, so a file that loads by mistake also keeps the
            // later cases from running.
            FAIL() << c.path << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(MaterialFiles, GeneratedSpriteHasItsSize) {
    Write("sprites/dot.json", R"({"shape": "circle", "width": 32, "height": 16, "color": [1, 1, 0]})");
    auto s = rt.Holder<Assets>()->Load<Sprite>("sprites/dot.json");
    EXPECT_EQ(s->image.width, 32);
    EXPECT_EQ(s->image.height, 16);
    // A description without a border gives a sprite with none, not an error.
    EXPECT_FALSE(s->border.Any());
}

TEST_F(MaterialFiles, AnImageFileGetsItsBorderFromADescription) {
    Image pixels(40, 20);
    pixels.SetPixel(0, 0, {200, 0, 0, 255});  // to see the file's pixels come through
    SavePng((dir / "sprites/frame.png").string(), pixels);
    Write("sprites/frame.json", R"({"image": "sprites/frame.png", "border": [8, 4, 8, 6]})");
    auto framed = rt.Holder<Assets>()->Load<Sprite>("sprites/frame.json");
    EXPECT_EQ(framed->image.width, 40);
    EXPECT_EQ(framed->image.height, 20);
    EXPECT_EQ(framed->image.Pixel(0, 0)[0], 200);
    EXPECT_FLOAT_EQ(framed->border.left, 8);
    // The border is listed as left, bottom, right, top, so the top is the last number, 6.
    EXPECT_FLOAT_EQ(framed->border.top, 6);
    // Loading the image directly gives a sprite without a border, even though its description was
    // loaded just before: the two paths are separate assets.
    EXPECT_FALSE(rt.Holder<Assets>()->Load<Sprite>("sprites/frame.png")->border.Any())
        << "the file as it stands";
}

TEST_F(MaterialFiles, GeneratedSpriteCarriesItsBorderAndAPlatedIconIsOpaqueAcrossItsPlate) {
    // Four different numbers, so that two swapped sides would show.
    Write("sprites/panel.json", R"({"shape": "roundedRect", "radius": 8, "border": [10, 6, 12, 4]})");
    auto panel = rt.Holder<Assets>()->Load<Sprite>("sprites/panel.json");
    EXPECT_FLOAT_EQ(panel->border.left, 10);
    EXPECT_FLOAT_EQ(panel->border.bottom, 6);
    EXPECT_FLOAT_EQ(panel->border.right, 12);
    EXPECT_FLOAT_EQ(panel->border.top, 4);
    Write(
        "sprites/button.json",
        R"({"shape": "icon", "icon": "soundOn", "plate": "roundedRect", "radius": 4, "plateColor": [1, 0, 0]})");
    auto button = rt.Holder<Assets>()->Load<Sprite>("sprites/button.json");
    const Image& image = button->image;
    // The middle row keeps the sample clear of the plate's rounded corners, where pixels may be
    // see-through.
    const auto edge = image.Pixel(2, image.height / 2);  // the plate, outside the icon
    EXPECT_EQ(edge[3], 255);
    EXPECT_GT(edge[0], 250);
    EXPECT_LT(edge[1], 5);
    // The green channel tells the icon from the plate: the red plate has almost none, white has it
    // in full.
    int white = 0;  // the icon, in white over the plate
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            white += image.Pixel(x, y)[1] > 250 ? 1 : 0;
    // A lower limit only: it proves that an icon was drawn without fixing its exact shape.
    EXPECT_GT(white, 100);
}

}  // namespace
