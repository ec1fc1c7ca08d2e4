// The developer overlay's GUI module on the headless runtime: no work without panels, one ImGui context per
// runtime, clicks through injected pointer events, and the pointer taken from the game while over a panel.
#include <imgui.h>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/debug/DebugGui.h"

using namespace engine;
using engine::debug::DebugGuiModule;

namespace {

// A 200 x 200 window in the top left corner (ImGui's origin) with one button filling it.
struct ButtonPanel final : debug::DebugPanel {
    // ImGui identifies a window by this name, so a second panel with the same title would draw
    // into the same window.
    const char* title = "Panel";
    int draws = 0;
    int clicks = 0;
    // Written on each draw, so it is an empty rectangle until the first frame with this panel has
    // been built. Tests step the runtime before they aim at it.
    Rect button;  // engine coordinates
    void DrawDebugGui(Runtime& runtime) override {
        ++draws;
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(200, 200), ImGuiCond_Always);
        ImGui::Begin(title, nullptr, ImGuiWindowFlags_NoDecoration);
        if (ImGui::Button("Hit", ImVec2(150, 150)))
            ++clicks;
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        const auto h = static_cast<float>(runtime.Screen().height);
        // ImGui counts y down from the top, the engine up from the bottom, so the lower edge is
        // the screen height minus ImGui's max.y. With a height of 600 and a button from y 8 to
        // 158, the result starts at 442 and is 150 high.
        button = Rect(min.x, h - max.y, max.x - min.x, max.y - min.y);
        ImGui::End();
    }
};

// What the game sees of the pointer, frame by frame.
class PointerProbe final : public Component {
    ENGINE_TYPE(PointerProbe, Component)

public:
    // Gathers phases across frames until a test clears it, whereas held is overwritten on each
    // update.
    std::vector<PointerPhase> seen;
    bool held = false;
    void Update() override {
        for (const PointerEvent& e : GetRuntime().Input().PointerEvents())
            seen.push_back(e.phase);
        held = GetRuntime().Input().IsPointerHeld(0);
    }
};

// The options keep only a pointer to the sink, so the stream has to outlive the runtime built from
// them.
HeadlessOptions Quiet(std::ostream& sink) {
    HeadlessOptions o;
    o.logOutput = &sink;
    o.diagnosticsOutput = &sink;
    return o;
}

// Member order matters: the stream is constructed before the runtime that writes to it, and the
// module and probe references are taken from a runtime that already exists.
struct OverlayWorld {
    std::ostringstream quiet;
    HeadlessRuntime rt{Quiet(quiet)};
    DebugGuiModule& gui = DebugGuiModule::Of(rt);
    PointerProbe& probe = rt.CreateObject("Probe").AddComponent<PointerProbe>();
    ButtonPanel panel;

    // Both events are queued before any step, so the press and the release land in the same frame.
    // That is the hardest case for a GUI that samples the button once per frame.
    void Tap(Vec2 at) {
        rt.InjectPointer({PointerPhase::Down, 0, at, {}});
        rt.InjectPointer({PointerPhase::Up, 0, at, {}});
    }
};

TEST(DebugGui, WithoutPanelsNothingIsBuiltAndContextsStayPerRuntime) {
    OverlayWorld w;
    w.rt.Step(5);
    // The ImGui context is made on demand: five frames without a panel have not created it.
    EXPECT_EQ(w.gui.Context(), nullptr);
    EXPECT_EQ(w.gui.FramesBuilt(), 0u);

    w.gui.Add(w.panel);
    w.gui.Add(w.panel);  // one entry
    EXPECT_EQ(w.gui.PanelCount(), 1u);
    w.rt.Step(3);
    EXPECT_EQ(w.gui.FramesBuilt(), 3u);
    EXPECT_EQ(w.panel.draws, 3);
    ASSERT_NE(w.gui.Context(), nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "ImGui's current context is put back after the frame";

    // The first world is still alive here, so two contexts exist side by side and must differ.
    OverlayWorld other;
    other.gui.Add(other.panel);
    other.rt.Step(1);
    ASSERT_NE(other.gui.Context(), nullptr);
    EXPECT_NE(other.gui.Context(), w.gui.Context());

    w.gui.Remove(w.panel);
    w.rt.Step(4);
    // The context exists by now, yet without a panel no further frame is built: both counters stay
    // at 3.
    EXPECT_EQ(w.gui.FramesBuilt(), 3u);
    EXPECT_EQ(w.panel.draws, 3);
}

TEST(DebugGui, AQuickTapOnThePanelPressesItsButtonAndNeverReachesTheGame) {
    OverlayWorld w;
    w.gui.Add(w.panel);
    w.rt.Step(2);  // the window exists and has its place
    w.Tap(w.panel.button.Center());
    w.rt.Step(1);
    EXPECT_TRUE(w.gui.CapturedPointer());
    EXPECT_TRUE(w.rt.Input().PointerCaptured());
    // ImGui's button counts as clicked on release, and by default ImGui spreads a press and
    // release that arrive together over two frames. The click is therefore checked one frame after
    // the capture.
    w.rt.Step(1);
    EXPECT_EQ(w.panel.clicks, 1);
    EXPECT_TRUE(w.probe.seen.empty());
    EXPECT_FALSE(w.probe.held);
}

TEST(DebugGui, APressHeldOnThePanelStaysThePanelsUntilReleased) {
    OverlayWorld w;
    w.gui.Add(w.panel);
    w.rt.Step(2);
    w.rt.InjectPointer({PointerPhase::Down, 0, w.panel.button.Center(), {}});
    w.rt.Step(1);
    // (800, 500) lies outside the 200 x 200 window, so capture can now only come from where the
    // press began.
    w.rt.InjectPointer({PointerPhase::Move, 0, {800, 500}, {}});  // dragged off the panel
    w.rt.Step(1);
    EXPECT_TRUE(w.gui.CapturedPointer());
    EXPECT_FALSE(w.probe.held);
    w.rt.InjectPointer({PointerPhase::Up, 0, {800, 500}, {}});
    w.rt.Step(1);
    // The release is withheld as well, otherwise the game would see an Up without its Down.
    EXPECT_TRUE(w.probe.seen.empty());
    EXPECT_EQ(w.panel.clicks, 0) << "released off the button";
}

TEST(DebugGui, ThePointerElsewhereAndPressesThatBeganElsewhereReachTheGame) {
    OverlayWorld w;
    w.gui.Add(w.panel);
    w.rt.Step(2);
    w.Tap({800, 500});
    w.rt.Step(1);
    EXPECT_FALSE(w.gui.CapturedPointer());
    EXPECT_EQ(w.probe.seen, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));

    // A drag that starts on the game and ends over the panel: the game hears its release.
    w.probe.seen.clear();
    w.rt.InjectPointer({PointerPhase::Down, 0, {800, 500}, {}});
    w.rt.Step(1);
    EXPECT_TRUE(w.probe.held);
    // The press went to the game, so the release has to follow it even over the panel. If the
    // panel took it, held would stay true.
    w.rt.InjectPointer({PointerPhase::Move, 0, w.panel.button.Center(), {}});
    w.rt.InjectPointer({PointerPhase::Up, 0, w.panel.button.Center(), {}});
    w.rt.Step(1);
    EXPECT_FALSE(w.probe.held);
    ASSERT_FALSE(w.probe.seen.empty());
    EXPECT_EQ(w.probe.seen.back(), PointerPhase::Up);
    EXPECT_EQ(w.panel.clicks, 0);
}

TEST(DebugGui, PanelsMayLeaveWhileDrawingAndAThrowingPanelIsReportedWithoutEndingTheFrame) {
    struct Throwing final : debug::DebugPanel {
        void DrawDebugGui(Runtime&) override {
            // The exception leaves this window without its End, so the module has to close the
            // ImGui frame with a window still open.
            ImGui::Begin("Broken");
            throw std::runtime_error("panel failed");
        }
    };
    struct Leaving final : debug::DebugPanel {
        DebugGuiModule* gui = nullptr;
        int draws = 0;
        void DrawDebugGui(Runtime&) override {
            ++draws;
            // Changes the module's panel list while the module is walking it.
            gui->Remove(*this);
        }
    };
    OverlayWorld w;
    int exceptions = 0;
    rx::Disposable listening = w.rt.Log().Subscribe(
        [&](const LogMessage& m) { exceptions += m.kind == LogKind::Exception ? 1 : 0; });
    Throwing throwing;
    Leaving leaving;
    leaving.gui = &w.gui;
    w.gui.Add(throwing);
    w.gui.Add(leaving);
    // Added last, so its draw count shows that neither the exception nor the removal ahead of it
    // made the walk skip a panel.
    w.gui.Add(w.panel);
    w.rt.Step(3);
    // One report per frame: a panel that throws stays registered and is drawn again. The two
    // panels left at the end are this one and the button panel.
    EXPECT_EQ(exceptions, 3);
    EXPECT_EQ(leaving.draws, 1);
    EXPECT_EQ(w.panel.draws, 3);
    EXPECT_EQ(w.gui.PanelCount(), 2u);
    listening.Dispose();
}

}  // namespace
