// The camera and presentation aids: framing by screen shape, the width-following field of view, depth
// modes, the projector matrix, the fixed-height canvas, the border toggle and the screenshot key.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/OrvelLog.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "graphics/CameraDepth.h"
#include "graphics/CameraFraming.h"
#include "graphics/CanvasHelpers.h"
#include "graphics/ProjectorEffect.h"
#include "graphics/Screenshot.h"

namespace {
using namespace engine;
using namespace Orvel::GameGraphics;

// SetGateOpen is a static call, so the gate outlives the fixture and the destructor has to close
// it again for later tests. Members are destroyed in reverse order, which means the runtime goes
// before the stream it was given for its log output.
struct CameraEffectsTest : ::testing::Test {
    CameraEffectsTest() {
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        // The handler writes into log through this, so the destructor disposes the subscription
        // before log is destroyed.
        sub = rt.Log().Subscribe([this](const LogMessage& m) { log.emplace_back(m.text); });
    }
    ~CameraEffectsTest() override {
        sub.Dispose();
        Orvel::Utils::OrvelLog::SetGateOpen(false);
    }
    render::Camera& MakeCamera(const std::string& name = "Camera") {
        SceneObject& o = rt.CreateObject(name);
        // This position and the field of view of 40 are the baseline: the framing test expects to
        // read them back unchanged on a narrow screen.
        o.GetTransform().SetLocalPosition({3, 20, -50});
        auto& camera = o.AddComponent<render::Camera>();
        camera.SetFieldOfView(40);
        return camera;
    }
    // Searches every message collected since the test began, so a match may come from an earlier
    // step of the same test.
    bool Logged(std::string_view text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::ostringstream out;
    // The size matters to several tests: 1080 / 1920 gives the logged aspect 0.5625, 1080 / 2
    // gives the half width of 540 used by the scaler, and the pair appears in the screenshot
    // names.
    HeadlessRuntime rt{HeadlessOptions{.screen = ScreenSettings::Make(1080, 1920, 420), .logOutput = &out}};
    std::vector<std::string> log;
    rx::Disposable sub;
};

TEST_F(CameraEffectsTest, WideScreensGetTheWideFramingAndNarrowOnesKeepTheirs) {
    struct Case {
        int height;
        bool wide;
    };
    // 1080 / 1920 is 0.5625 and gets the wide framing, while 1080 / 2340 is about 0.4615 and must
    // leave the camera as it was made.
    for (const Case c : {Case{1920, true}, Case{2340, false}}) {
        rt.SetScreen(ScreenSettings::Make(1080, c.height, 420));
        render::Camera& camera = MakeCamera();
        SceneObject& framing = rt.CreateObject("Framing");
        // The object stays inactive until mainCamera is set, because the controller does its work
        // on activation: the results are checked right after SetActive(true), with no Step
        // between.
        framing.SetActive(false);
        framing.AddComponent<ScreenSizeController>().mainCamera = Handle<SceneObject>(&camera.GetObject());
        framing.SetActive(true);
        const Vec3 p = camera.GetTransform().LocalPosition();
        // The wide framing replaces y, z and the field of view, while x keeps the camera's own 3.
        const Vec3 expected = c.wide ? Vec3{3, 11, -296} : Vec3{3, 20, -50};
        EXPECT_EQ(p, expected) << c.height;
        EXPECT_FLOAT_EQ(camera.FieldOfView(), c.wide ? 21.f : 40.f) << c.height;
        EXPECT_TRUE(Logged(c.wide ? "ASPECT 0.5625" : "ASPECT 0.46153")) << c.height;
    }
}

TEST_F(CameraEffectsTest, TheScalerFollowsTheScreenWidth) {
    render::Camera& camera = MakeCamera();
    auto& scaler = camera.GetObject().AddComponent<CameraScaler>();
    rt.Step();
    // Half the width of 1080 is 540, and 540 / 10 is 54. The doubled arctangent is the full angle
    // in radians, and 57.29578 turns it into degrees, about 177.9.
    EXPECT_NEAR(camera.FieldOfView(), 2 * std::atan(54.f) * 57.29578f, 1e-3);
    EXPECT_NEAR(camera.FieldOfView(), 177.9f, 0.05f);
    // A width of 20 makes half the width equal to the divisor 10, so the angle is exact and easy
    // to check. No method of the scaler is called here, so the change must be picked up by the
    // next Step.
    rt.SetScreen(ScreenSettings::Make(20, 1920, 420));
    rt.Step();
    EXPECT_NEAR(camera.FieldOfView(), 90, 1e-3) << "every frame: atan(10 / 10) is 45 degrees";
    // The test never assigned a camera, so the scaler must have found the one on its own object.
    EXPECT_EQ(scaler.camera.Get(), &camera);
}

TEST_F(CameraEffectsTest, DepthModesFollowTheHelpersAndTheDepthCameraDrawsIntoItsOwnTexture) {
    render::RenderModule& module = rt.AddModule<render::RenderModule>();
    render::Camera& camera = MakeCamera();
    auto& helper = camera.GetObject().AddComponent<CameraDepthNormalHelper>();
    // The mode changes as soon as the component is added and goes back as soon as it is disabled,
    // without a Step in either case.
    EXPECT_EQ(camera.DepthMode(), render::DepthTextureMode::DepthNormals);
    helper.SetEnabled(false);
    EXPECT_EQ(camera.DepthMode(), render::DepthTextureMode::None);

    render::Camera& depthCamera = MakeCamera("DepthCamera");
    auto& depth = depthCamera.GetObject().AddComponent<DepthCamera>();
    // The checks below look this handle up in the module's assets, so an empty one ends the test
    // here.
    ASSERT_TRUE(depth.targetDepth);
    EXPECT_EQ(depthCamera.TargetTexture(), depth.targetDepth);
    EXPECT_EQ(depthCamera.DepthMode(), render::DepthTextureMode::Depth);
    EXPECT_EQ(depthCamera.TargetSize(), (Vec2{1080, 1920})) << "the camera's pixel size";
    EXPECT_EQ(depthCamera.DepthTexture(), module.Assets().DepthOf(depth.targetDepth));
    const render::TextureEntry* target = module.Assets().FindTexture(depth.targetDepth);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->depthOnly) << "a depth-only format";
    // Depth mode alone must not bring a normals texture with it; that belongs to DepthNormals.
    EXPECT_FALSE(depthCamera.DepthNormalsTexture());

    // A helper on a camera drawing into a texture: the frame asks for a normals pass, the headless backend
    // reports it, and switching the helper off drops it again.
    camera.SetTargetTexture(module.CreateRenderTexture(64, 32));
    helper.SetEnabled(true);
    module.BuildFrame(rt);
    // Read after BuildFrame, since building the frame is what gives the camera its normals
    // texture.
    const render::TextureHandle normals = camera.DepthNormalsTexture();
    ASSERT_TRUE(normals);
    EXPECT_EQ(module.Assets().NormalsOf(camera.TargetTexture()), normals);
    EXPECT_EQ(module.Assets().FindTexture(normals)->kind, render::TextureKind::NormalsTarget);
    // The frame can hold passes of both cameras, so the passes that write to this texture are
    // counted. Exactly one may match; a second would mean the same normals are drawn twice.
    int normalsPasses = 0;
    for (const render::CameraPass& pass : module.Frame().Cameras())
        normalsPasses += pass.normalsTarget == normals ? 1 : 0;
    EXPECT_EQ(normalsPasses, 1);
    module.Backend().Render(module.Frame(), module.Assets());
    EXPECT_EQ(module.Backend().LastFrameStats().normalsPasses, 1);
    helper.SetEnabled(false);
    // The statistics describe the last rendered frame, so switching the helper off shows up only
    // after the frame is built and rendered again.
    module.BuildFrame(rt);
    module.Backend().Render(module.Frame(), module.Assets());
    EXPECT_EQ(module.Backend().LastFrameStats().normalsPasses, 0);
    module.Assets().ReleaseTexture(camera.TargetTexture());
    EXPECT_EQ(module.Assets().FindTexture(normals), nullptr) << "released with its render target";
}

TEST_F(CameraEffectsTest, TheProjectorSetsItsViewProjectionOnItsOwnMaterialInstance) {
    render::Camera& camera = MakeCamera("Projector");
    // Kept inactive while the material is assigned, so that the effect already has its source
    // material when it is activated.
    camera.GetObject().SetActive(false);
    // The test keeps its own pointer to the shared material to check afterwards that the effect
    // wrote to a separate instance.
    auto authored = std::make_shared<render::Material>("projector", "Unlit");
    auto& effect = camera.GetObject().AddComponent<ProjectorEffect>();
    effect.projectorMaterial = AssetRef<render::Material>("materials/projector.json", authored);
    camera.GetObject().SetActive(true);
    rt.Step();
    ASSERT_TRUE(effect.Material());
    // The order matters: the world-to-camera matrix is applied first and the projection second,
    // and swapping the factors would give another matrix.
    const Mat4 expected = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Mat4 set = effect.Material()->GetMatrix(ProjectorEffect::kMatrixProperty);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(set.m[r][c], expected.m[r][c], 1e-5f) << r << c;
    // Compared with a fresh material of the same shader: if the effect had written its matrix to
    // the shared asset, that asset would have an extra property.
    EXPECT_EQ(authored->Properties().size(), render::Material("x", "Unlit").Properties().size())
        << "the shared asset is not changed";
}

TEST_F(CameraEffectsTest, TheCanvasHoldsItsHeightAndTheBorderTogglesFromHidden) {
    SceneObject& panel = rt.CreateObject<ui::RectTransform>("Panel");
    // Three different values show which axes are written: x goes from 40 to 0, y from 5 to yUp,
    // and z stays 7.
    panel.GetTransform().SetLocalPosition({40, 5, 7});
    panel.AddComponent<CanvasMoveAtTarget>().yUp = 120;
    rt.Step();
    EXPECT_EQ(panel.GetTransform().LocalPosition(), (Vec3{0, 120, 7}));

    SceneObject& border = rt.CreateObject<ui::RectTransform>("Border");
    auto& image = border.AddComponent<ui::Image>();
    auto& hider = border.AddComponent<BorderHider>();
    // HideBoard toggles in spite of its name: the first call leaves the image off, the second
    // shows it and the third hides it again.
    const bool shown[] = {false, true, false};
    for (bool expected : shown) {
        hider.HideBoard();
        EXPECT_EQ(image.Enabled(), expected);
    }
}

TEST_F(CameraEffectsTest, SpacePausesAndReturnNamesTheShotsFromTwoButHeadlessCannotSaveThem) {
    auto& shot = rt.CreateObject("Screenshot").AddComponent<Screenshot>();
    // The release gets a Step of its own, so that pressing the same key again counts as a new
    // press.
    auto press = [this](Key key) {
        rt.InjectKey(key, true);
        rt.Step();
        rt.InjectKey(key, false);
        rt.Step();
    };
    press(Key::Space);
    EXPECT_TRUE(shot.paused);
    EXPECT_EQ(rt.Time().TimeScale(), 0);
    press(Key::Space);
    EXPECT_EQ(rt.Time().TimeScale(), 1);
    // The first press moves the counter to 2 and the second to 3, so the log names Screen2 while
    // FileName, which uses the current counter, gives Screen3.
    press(Key::Return);
    press(Key::Return);
    EXPECT_EQ(shot.counter, 3);
    EXPECT_TRUE(shot.FileName().starts_with("Screen3_1080x1920_")) << shot.FileName();
    EXPECT_TRUE(shot.FileName().ends_with(".png"));
    EXPECT_TRUE(Logged("[Screenshot] cannot save screenshot \"Screen2_1080x1920_")) << "headless says so";
    // The failure text says "cannot save screenshot", which does not contain "saved.", so this
    // catches a false report of success.
    EXPECT_FALSE(Logged("saved."));
}

}  // namespace
