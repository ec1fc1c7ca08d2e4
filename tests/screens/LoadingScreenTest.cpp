// The loading screen against the engine's real additive scene loading and the real start-up queue: its bar
// follows the task weights and progress, and LoadingQueueFinished is broadcast only after the fade-in.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/App.h"
#include "core/Broadcaster.h"
#include "core/Container.h"
#include "core/Modules.h"
#include "engine/render/Sprite.h"
#include "gameplay/MDamagePopupInfo.h"
#include "graphics/CShadersWarmUpHelper.h"
#include "input/CInput.h"
#include "managers/CRateUs.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "startup/LoadingScreen.h"
#include "tests/gui/GuiFixture.h"

namespace screenstest {
namespace {

using namespace engine;
namespace M = Orvel::HyperCasualTemplate::Managers;
using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Initialization::Gui::LoadingScreen;
using Tarnwick::Common::Modules::Modules;

// SetUp builds the screen, so a test can still change a field before its first rt.Step(). The raw
// pointers below refer to components on objects made through rt and are used while the runtime is
// up.
class LoadingScreenTest : public guitest::GuiFixture {
protected:
    std::filesystem::path content;
    LoadingScreen* screen = nullptr;
    ui::Image* bar = nullptr;
    ui::Text* text = nullptr;
    SceneObject* holder = nullptr;
    int finishedBroadcasts = 0;
    // The callback captures this and counts broadcasts, which lets a test tell "not yet" (0) from
    // "announced once" (1).
    Orvel::Utils::Broadcaster::Listener onFinished = Orvel::Utils::Broadcaster::Listener::Custom(
        this, &finishedBroadcasts, "test.OnFinished",
        [this](const Orvel::Utils::EventParams&) { ++finishedBroadcasts; });

    void SetUp() override {
        GuiFixture::SetUp();
        // The process id keeps test processes running side by side in separate directories.
        // Clearing the directory first removes leftovers from an earlier process that had the same
        // id.
        content = std::filesystem::temp_directory_path() / ("wc-loading-" + std::to_string(::getpid()));
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "index.json") << R"({"scenes": ["Loading", "Production"]})";
        std::ofstream(content / "scenes" / "Production.json") << R"({"roots": [{"name": "Managers"}]})";
        rt.Holder<Assets>()->SetRoot(content);
        Orvel::Utils::Broadcaster::Instance()->AddListener(
            Orvel::Utils::BroadcasterEventCodes::LoadingQueueFinished, onFinished);

        holder = &rt.CreateObject("Contracts");
        SceneObject& root = rt.CreateObject<ui::RectTransform>("Loading");
        // The root stays inactive until the LoadingScreen has its scene name, bar, text and
        // background. Activating it earlier would let the component come alive with empty handles.
        root.SetActive(false);
        SceneObject& barObject = rt.CreateObject<ui::RectTransform>("Bar", &root);
        bar = &barObject.AddComponent<ui::Image>();
        SceneObject& textObject = rt.CreateObject<ui::RectTransform>("Text", &root);
        text = &textObject.AddComponent<ui::Text>();
        SceneObject& background = rt.CreateObject<ui::RectTransform>("Background", &root);
        ui::RectOf(background)->SetSizeDelta({540, 960});
        screen = &root.AddComponent<LoadingScreen>();
        screen->_prodSceneName = "Production";
        screen->_progressValue = Handle<ui::Image>(bar);
        screen->_loadingText = Handle<ui::Text>(text);
        screen->_background = Handle<ui::RectTransform>(ui::RectOf(background));
        root.SetActive(true);
    }
    void TearDown() override {
        // The base fixture goes down first, and the content directory that the assets root points
        // at is deleted after it.
        GuiFixture::TearDown();
        std::filesystem::remove_all(content);
    }

    // Gets the contract T on the shared holder object and registers it in the given container. The
    // queue waits for these registrations, so each call moves the bar on at the next step.
    template <class T>
    void RegisterIn(Tarnwick::Common::Container& container) {
        container.Register(T::Get(holder, ""));
    }
    // Steps until the production scene is in and the registration task runs.
    void StepUntilSceneLoaded() {
        // The limit of 20 steps turns a scene that never loads into a failure instead of an
        // endless loop. The ASSERT below leaves just this helper, not the calling test, which is
        // why the caller checks the text again.
        for (int i = 0; i < 20 && text->GetText() != "Loading scripts"; ++i)
            rt.Step();
        ASSERT_EQ(text->GetText(), "Loading scripts");
    }
};

TEST_F(LoadingScreenTest, TheBackgroundFitsThePicturesShapeToTheScreenHeight) {
    // The picture is 100 x 400 pixels; the rectangle was authored 540 x 960.
    auto& image = screen->_background.Get()->GetObject().AddComponent<ui::Image>();
    image.SetSprite(std::make_shared<render::Sprite>(render::Sprite{"tall", render::Image(100, 400)}));
    rt.Step();
    const Vec2 size = ui::RectOf(screen->_background.Get()->GetObject())->SizeDelta();
    // The height ratio is 1920 / 400 = 4.8, so a picture 100 wide becomes 480 wide. The sprite's
    // shape is used here, not the authored 540 x 960.
    EXPECT_FLOAT_EQ(size.x, 1920.0f / 400 * 100);
    EXPECT_FLOAT_EQ(size.y, 960) << "the height is kept";
}

TEST_F(LoadingScreenTest, TheBarFollowsWeightsAndProgressAndTheEndWaitsForTheFadeIn) {
    rt.Step();
    // With no sprite the authored rectangle gives the shape: 1920 / 960 = 2, and 2 * 540 = 1080.
    EXPECT_FLOAT_EQ(ui::RectOf(screen->_background.Get()->GetObject())->SizeDelta().x, 1920.0f / 960 * 540)
        << "the background is refitted to the screen height";
    EXPECT_EQ(text->GetText(), "Loading scene");
    EXPECT_LE(bar->FillAmount(), 0.5f);

    StepUntilSceneLoaded();
    EXPECT_EQ(text->GetText(), "Loading scripts");
    // Ten contracts: CGUI comes after CInput, so the first registration counts two.
    constexpr float kContracts = 10;
    // Loading the scene fills the first half of the bar. The registrations share the second half,
    // a tenth of it for each contract.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);
    RegisterIn<Tarnwick::Common::Modules::Input::CInput>(Modules::All());
    rt.Step();
    // Two of ten contracts give 0.5 + 0.5 * 0.2 = 0.6.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f + 0.5f * 2 / kContracts);
    RegisterIn<Tarnwick::Common::Modules::Vibrations::CVibrationsManager>(Modules::All());
    RegisterIn<Orvel::GameGraphics::CShadersWarmUpHelper>(Modules::All());
    RegisterIn<M::CConfig>(App::Common());
    RegisterIn<M::CData>(App::Common());
    RegisterIn<M::CCollection>(App::Common());
    RegisterIn<M::CSound>(App::Common());
    rt.Step();
    // Six more registrations within one frame bring the count to eight, so the bar stands at 0.9.
    // The step is needed because the queue looks at the containers during a frame.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f + 0.5f * 8 / kContracts);
    EXPECT_FALSE(screen->IsLoadingComplete());

    RegisterIn<M::CRateUs>(App::Common());
    rt.Step();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f + 0.5f * 9 / kContracts);
    // This is the tenth and last contract. It is held back so that the jump from 0.95 to 1 can be
    // seen in a single step.
    RegisterIn<::CDamagePopupInfo>(App::Common());
    rt.Step();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f) << "the full bar is set in the frame the queue completes";
    EXPECT_FALSE(screen->IsLoadingComplete());
    EXPECT_EQ(text->GetText(), "Loading...");
    rt.Step();
    EXPECT_TRUE(screen->IsLoadingComplete()) << "the next frame finishes loading";
    EXPECT_EQ(finishedBroadcasts, 0) << "nothing is announced before the cover is in";
    // The two step counts bracket the broadcast: it must come later than 30 frames after
    // completion but no later than 70. A change to the fade-in length has to stay inside that
    // window or move it.
    rt.Step(30);
    EXPECT_EQ(finishedBroadcasts, 0);
    rt.Step(40);
    EXPECT_EQ(finishedBroadcasts, 1);
    EXPECT_FLOAT_EQ(staticCanvas->FadeCanvasGroup()->Alpha(), 1);
    rt.Step(10);
    EXPECT_EQ(finishedBroadcasts, 1) << "announced once";
}

TEST_F(LoadingScreenTest, AMissingProductionSceneEndsLoadingLikeSuccess) {
    // No step has run since SetUp, so the screen starts with this name. It is neither in
    // index.json nor on disk.
    screen->_prodSceneName = "Missing";
    rt.Step(10);
    EXPECT_TRUE(screen->IsLoadingComplete());
    // No contract is registered in this test, so nothing could have filled the second half of the
    // bar.
    EXPECT_LT(bar->FillAmount(), 1.0f) << "the bar keeps whatever fill it had";
    // The wait matches the 30 + 40 frames of the successful run, because the fade-in still comes
    // before the broadcast.
    rt.Step(70);
    EXPECT_EQ(finishedBroadcasts, 1);
}

}  // namespace
}  // namespace screenstest
