/*
 * Builds the surroundings the GUI stack needs before each test and gives tests the means to
 * observe it. SetUp registers component types, then builds the canvas, the pool templates and
 * finally the manager, whose canvas handle must be filled before it is activated. From then on a
 * test calls the manager, which shows pooled controllers; their overrides write to the journal
 * held by the runtime, while log messages are copied into a separate list. The small query helpers
 * read the stack, the log and sibling positions back as plain values for comparison.
 */
#pragma once
// A headless runtime with the GUI scene built in code: the static canvas with its fade cover, the "GuiPool"
// pool holding a few test controllers and the modal blocker, and the GuiManager. Controllers record what
// happens to them into one shared journal, so tests can check orders of events.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/OrvelLog.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiContentTypes.h"
#include "engine/ui/UiModule.h"
#include "gui/GuiContentTypes.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/Modal.h"
#include "gui/canvases/StaticCanvas.h"

namespace guitest {

using namespace engine;
using namespace Orvel::Gui;
using AnimationType = GuiController::AnimationType;

// The runtime's Holder hands out the instance, so controllers and the test reach the same lines
// without passing a pointer around.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Called as a recording controller starts its close animation (what it sees at that moment).
    std::function<void(GuiControllerBase&)> onClose;
};

// A controller that writes its lifecycle and GUI calls into the runtime's journal.
class RecordingController : public GuiController {
    // Every override that has a base version writes its line before calling it, so whatever the
    // base call triggers appears later in the journal.
    ENGINE_TYPE(RecordingController, GuiController)

public:
    static void DescribeFields(FieldTable<RecordingController>& f) { f.Base<GuiController>(); }
    int inits = 0;
    void OnEnabled() override {
        Write("enable");
        GuiController::OnEnabled();
    }
    void AnimateOpen() override {
        Write("open");
        GuiController::AnimateOpen();
    }
    void AnimateClose() override {
        Write("close");
        // The probe runs before the base starts the animation, so it sees the stack as it was when
        // the close began. An empty function is skipped. The reference points at the stored
        // function, so a probe must not replace onClose while it runs.
        if (auto& probe = GetRuntime().Holder<Journal>()->onClose)
            probe(*this);
        GuiController::AnimateClose();
    }
    void Setup(DisplayMode mode) override {
        Write("setup");
        GuiController::Setup(mode);
    }
    void Hide(bool hidden) override {
        Write(hidden ? "hide" : "unhide");
        GuiController::Hide(hidden);
    }
    void Dispose() override {
        Write("dispose");
        GuiController::Dispose();
    }

protected:
    // There is no co_await, so once started the task finishes without waiting for a frame.
    rx::Task<> Init() override {
        ++inits;
        Write("init");
        co_return;
    }
    // The prefix is the concrete type's name, so a hidden ScreenA gives "ScreenA.hide". Two
    // instances of one type cannot be told apart in the journal.
    void Write(const std::string& what) {
        GetRuntime().Holder<Journal>()->Add(GetType().Name() + "." + what);
    }
};

// The generated classes add no behaviour. They differ in type alone, which is what typed Show and
// Close calls and the journal prefixes go by.
#define GUITEST_CONTROLLER(Name)                                                           \
    class Name : public RecordingController {                                              \
        ENGINE_TYPE(Name, RecordingController)                                             \
                                                                                           \
    public:                                                                                \
        static void DescribeFields(FieldTable<Name>& f) { f.Base<RecordingController>(); } \
    };
GUITEST_CONTROLLER(ScreenA)
GUITEST_CONTROLLER(ScreenB)
GUITEST_CONTROLLER(Overlay)
GUITEST_CONTROLLER(DialogOne)
GUITEST_CONTROLLER(DialogTwo)
GUITEST_CONTROLLER(DialogThree)
GUITEST_CONTROLLER(FadingScreen)
#undef GUITEST_CONTROLLER

class GuiFixture : public ::testing::Test {
protected:
    // Declared before rt because rt receives its address on construction; members are destroyed in
    // reverse order, so the stream also outlives the runtime.
    std::ostringstream out;
    HeadlessRuntime rt{Options(&out)};
    std::vector<std::string> logs;
    rx::Disposable logSubscription;
    GuiManager* manager = nullptr;
    Canvases::StaticCanvas* staticCanvas = nullptr;
    ObjectPool* pool = nullptr;

    // Static because it runs while members are still being initialised. The 1080 by 1920 screen
    // puts its centre at (540, 960), where the blocker test taps.
    static HeadlessOptions Options(std::ostream* out) {
        HeadlessOptions o;
        o.screen = ScreenSettings::Make(1080, 1920, 420);
        o.logOutput = out;
        o.diagnosticsOutput = out;
        return o;
    }

    void SetUp() override {
        // The gate is static state outside rt, so TearDown has to close it again or it would stay
        // open for later tests in the same process.
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        RegisterEngineContentTypes(rt);
        RegisterPoolContentTypes(rt);
        ui::RegisterUiContentTypes(rt);
        RegisterGuiContentTypes(rt);
        auto& types = *rt.Holder<ComponentTypes>();
        // Registered as a type but given no pool template, which the test for a failing Show
        // relies on.
        types.Register<RecordingController>();
        types.Register<ScreenA>();
        types.Register<ScreenB>();
        types.Register<Overlay>();
        types.Register<DialogOne>();
        types.Register<DialogTwo>();
        types.Register<DialogThree>();
        types.Register<FadingScreen>();
        // Subscribing before the scene is built also catches messages from start-up.
        logSubscription = rt.Log().Subscribe([this](const LogMessage& m) { logs.emplace_back(m.text); });
        BuildStaticCanvas();
        BuildPool();
        SceneObject& managerObject = rt.CreateObject("GuiManager");
        // The object stays inactive until _staticCanvas is set, so that activation finds the
        // handle filled.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<GuiManager>();
        manager->_staticCanvas = Handle<Canvases::StaticCanvas>(staticCanvas);
        managerObject.SetActive(true);
        // Drops whatever building the scene wrote, so a test starts with an empty journal.
        journal().lines.clear();
    }
    void TearDown() override {
        // logs is destroyed before rt, so the subscription ends here, before messages from the
        // runtime's shutdown could reach a dead vector.
        logSubscription.Dispose();
        Orvel::Utils::OrvelLog::SetGateOpen(false);
    }

    Journal& journal() { return *rt.Holder<Journal>(); }

    void BuildStaticCanvas() {
        SceneObject& root = rt.CreateObject<ui::RectTransform>("StaticCanvas");
        root.SetActive(false);
        // Dialog canvases sort on top of this 10: a dialog with its own order 2 ends up at 12.
        root.AddComponent<ui::Canvas>().SetSortingOrder(10);
        root.AddComponent<ui::CanvasScaler>();
        root.AddComponent<ui::GraphicRaycaster>();
        root.AddComponent<ui::CanvasGroup>();
        SceneObject& fade = rt.CreateObject<ui::RectTransform>("Fade", &root);
        Stretch(fade);
        auto& cover = fade.AddComponent<ui::CanvasGroup>();
        // The cover spans the whole canvas, so it must start transparent and let taps through, or
        // it would swallow input meant for the GUIs.
        cover.SetAlpha(0);
        cover.SetBlocksRaycasts(false);
        staticCanvas = &root.AddComponent<Canvases::StaticCanvas>();
        staticCanvas->fadeCanvasGroup = Handle<ui::CanvasGroup>(&cover);
        root.SetActive(true);
    }

    // Anchors in the parent's corners with zero offsets make the rectangle follow the parent at
    // any size.
    static void Stretch(SceneObject& o) {
        auto* rect = ui::RectOf(o);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({});
        rect->SetOffsetMax({});
    }

    // Builds a dormant object named after T and passes its ownership to the caller, which hands it
    // on to the pool.
    template <class T>
    std::unique_ptr<SceneObject> ControllerTemplate(AnimationType type) {
        std::unique_ptr<SceneObject> root =
            rt.template CreateDormant<ui::RectTransform>(T::StaticType().Name());
        Stretch(*root);
        root->template AddComponent<ui::CanvasGroup>();
        auto& controller = root->template AddComponent<T>();
        controller._animationType = type;
        return root;
    }

    std::unique_ptr<SceneObject> ModalTemplate() {
        auto root = rt.CreateDormant<ui::RectTransform>("Modal");
        Stretch(*root);
        root->AddComponent<ui::Image>().SetColor({0, 0, 0, 0.5f});
        auto& button = root->AddComponent<ui::Button>();
        auto& modal = root->AddComponent<Modal>();
        // The click is bound by method name, so renaming Modal's OnClicked means changing this
        // string too; the compiler will not notice a mismatch.
        button.OnClickBinding().Add(modal, "OnClicked");
        return root;
    }

    void BuildPool() {
        SceneObject& object = rt.CreateObject("GuiPool");
        pool = &object.AddComponent<ObjectPool>();
        pool->AddTemplate("ScreenA", ControllerTemplate<ScreenA>(AnimationType::None), 2);
        pool->AddTemplate("ScreenB", ControllerTemplate<ScreenB>(AnimationType::None), 2);
        pool->AddTemplate("Overlay", ControllerTemplate<Overlay>(AnimationType::None), 1);
        pool->AddTemplate("DialogOne", ControllerTemplate<DialogOne>(AnimationType::None), 1);
        pool->AddTemplate("DialogTwo", ControllerTemplate<DialogTwo>(AnimationType::None), 1);
        pool->AddTemplate("DialogThree", ControllerTemplate<DialogThree>(AnimationType::None), 1);
        // The one template with a real animation; tests use it to look at the stack while a close
        // is still running.
        pool->AddTemplate("FadingScreen", ControllerTemplate<FadingScreen>(AnimationType::CrossFade), 1);
        pool->AddTemplate("Modal", ModalTemplate(), 1);
    }

    // Substring search over everything logged since SetUp. The list is not cleared in between, so
    // a message from an earlier step of the same test also matches.
    bool Logged(std::string_view text) const {
        for (const auto& line : logs) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Names run from the bottom of the stack to the top. An entry whose controller is gone yields
    // "<dead>", which keeps the positions of the others intact.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (const auto& entry : manager->Stack())
            names.push_back(entry.Controller ? entry.Controller->GetType().Name() : "<dead>");
        return names;
    }
    int SiblingOf(const Component& c) const { return c.GetObject().SiblingIndex(); }
};

}  // namespace guitest
