// The camera and image-effects showcase (`wobblecrash --graphics-demo --headless`): the built content's
// scene comes up with every camera aid in place, and the border toggles on its period.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/CommandLine.h"
#include "app/HeadlessSession.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "graphics/CameraDepth.h"
#include "graphics/CameraFraming.h"
#include "graphics/CanvasHelpers.h"
#include "graphics/ImageEffects.h"
#include "graphics/ProjectorEffect.h"
#include "graphics/Screenshot.h"
#include "graphics/demo/GraphicsDemo.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Orvel::GameGraphics;

// Runs the application's own headless session from options to the last frame, then inspects the
// scene it leaves behind.
TEST(GraphicsDemo, StartsHeadlessWithEveryCameraAidInPlace) {
    // Declared before the session, so the folder holding the profile is still there when the
    // session is destroyed.
    testsupport::TempFolder folder;
    std::ostringstream errors;
    app::Options o;
    o.mode = app::Mode::Headless;
    o.graphicsDemo = true;
    o.profileDir = (folder.Path() / "profile").string();
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.frames = 200;
    app::HeadlessSession session(o, errors);
    // A result other than 0 means the session did not start; the test stops here and prints the
    // collected errors instead of stepping it.
    ASSERT_EQ(session.Prepare(), 0) << errors.str();
    while (!session.Done())
        session.Step();
    engine::HeadlessRuntime& rt = session.Runtime();

    const auto demos = rt.FindObjectsOfType<Demo::GraphicsDemo>();
    // Must hold before front() is used, which is undefined on an empty list.
    ASSERT_EQ(demos.size(), 1u);
    const Demo::GraphicsDemo& demo = *demos.front();
    EXPECT_EQ(rt.FindObjectsOfType<CameraScaler>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<CameraDepthNormalHelper>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<DepthCamera>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<ProjectorEffect>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<ImageEffects>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<CanvasMoveAtTarget>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<BorderHider>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<Screenshot>().size(), 1u);
    ASSERT_NE(demo.NormalsCamera(), nullptr);
    EXPECT_EQ(demo.NormalsCamera()->DepthMode(), engine::render::DepthTextureMode::DepthNormals);
    // 200 frames of 1/60 s: 3.3 s, two periods of 1.5 s.
    EXPECT_EQ(demo.BorderToggles(), 2);
    // The same formula as in the CameraScaler test, with the demo's own _scalerHeight as the
    // divisor. The width is read from the runtime, so the check does not depend on a fixed screen
    // size.
    const float expectedFov = 2 * std::atan(rt.Screen().width * 0.5f / demo._scalerHeight) * 57.29578f;
    EXPECT_NEAR(engine::render::Camera::Main(rt)->FieldOfView(), expectedFov, 1e-3f);
}

}  // namespace
