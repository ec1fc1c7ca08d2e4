// The debug console of the production scene, headless: F1 toggles it, it lists the logging facade's buffer,
// its buttons are pressed by taps like a player's, the pointer over it never reaches the game, and "Clear
// saved settings" empties the profile's settings store through the player data.
#include <imgui.h>

#include <gtest/gtest.h>

#include <sstream>

#include "app/HeadlessClickResolver.h"
#include "app/HeadlessSession.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/debug/DebugGui.h"
#include "engine/store/SettingsStore.h"
#include "screens/DebugConsole.h"
#include "screens/FrameRateDisplay.h"
#include "screens/GameScreen.h"
#include "tests/support/TempFolder.h"

namespace apptest {
using testsupport::TempFolder;
namespace {

using engine::Key;
using engine::LogKind;
using Orvel::HyperCasualTemplate::Screens::DebugConsole;
using Orvel::HyperCasualTemplate::Screens::FrameRateDisplay;
using Control = DebugConsole::Control;

// About five seconds of play at the 60 frames a second that the first test reads from the frame
// rate display.
constexpr int kFramesToLobby = 300;

app::Options GameOn(const std::filesystem::path& profile) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.profileDir = profile.string();
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.seed = 5;
    // Far more frames than a test steps, so the limit doesn't end a session before the test calls
    // Finish.
    o.frames = 100000;
    return o;
}

struct Game {
    // Declared before session, which is given a reference to it on construction and is destroyed
    // first.
    std::ostringstream errors;
    app::HeadlessSession session;
    explicit Game(const std::filesystem::path& profile) : session(GameOn(profile), errors) {}

    engine::HeadlessRuntime& Rt() { return session.Runtime(); }
    void Step(int frames) {
        for (int i = 0; i < frames && !session.Done(); ++i)
            session.Step();
    }
    // Press and release fall in separate frames, so the key is held for one. The type is written
    // as engine::Key because this method hides the shorter name inside the struct.
    void Key(engine::Key key) {
        Rt().InjectKey(key, true);
        Step(1);
        Rt().InjectKey(key, false);
        Step(1);
    }
    void Tap(engine::Vec2 at) {
        // Both phases are queued before a frame runs; the two frames after them let the tap take
        // effect before the caller checks.
        Rt().InjectPointer({engine::PointerPhase::Down, 0, at, {}});
        Rt().InjectPointer({engine::PointerPhase::Up, 0, at, {}});
        Step(2);
    }
    DebugConsole& Console() {
        auto* console = Rt().FindObjectOfType<DebugConsole>(true);
        EXPECT_NE(console, nullptr);
        return *console;
    }
    bool InGame() {
        auto* screen = Rt().FindObjectOfType<Orvel::HyperCasualTemplate::Screens::GameScreen>();
        return screen != nullptr && screen->IsActiveAndEnabled();
    }
};

TEST(DebugConsoleScene, F1ShowsTheBufferedMessagesAndItsButtonsWorkByTaps) {
    TempFolder folder;
    Game game(folder.Path() / "profile");
    ASSERT_EQ(game.session.Prepare(), 0) << game.errors.str();
    game.Step(kFramesToLobby);
    DebugConsole& console = game.Console();
    EXPECT_FALSE(console.Visible()) << "hidden until F1";
    auto* gui = game.Rt().FindModule<engine::debug::DebugGuiModule>();
    EXPECT_TRUE(gui == nullptr || gui->Context() == nullptr) << "no ImGui work before the console shows";

    // Two errors with a warning between them: the buffer keeps the errors, and the newest is
    // listed first.
    engine::Logger& log = game.Rt().Log();
    log.Error("[Probe] first");
    log.Warning("[Probe] below the buffer's filter");
    log.Write(LogKind::Error, "[Probe] second", nullptr, "at Probe.Run (Probe.cpp:12)");
    game.Key(Key::F1);
    ASSERT_TRUE(console.Visible());
    // A copy taken at this moment, which is why Lines() is called again after the stack trace
    // switch.
    std::vector<DebugConsole::Line> lines = console.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, LogKind::Error);
    EXPECT_EQ(lines[0].text, "[Probe] second");
    EXPECT_EQ(lines[0].stackTrace, "") << "stack traces show on demand";
    EXPECT_EQ(lines[1].text, "[Probe] first");
    for (const auto& line : lines)
        EXPECT_NE(line.text, "[Probe] below the buffer's filter");

    game.Tap(console.ControlRect(Control::StackTraces).Center());
    EXPECT_TRUE(console.ShowStackTraces());
    EXPECT_EQ(console.Lines()[0].stackTrace, "at Probe.Run (Probe.cpp:12)");

    game.Key(Key::F1);
    EXPECT_FALSE(console.Visible());
    game.Key(Key::F1);
    ASSERT_TRUE(console.Visible());

    auto* fps = game.Rt().FindObjectOfType<FrameRateDisplay>(true);
    ASSERT_NE(fps, nullptr);
    EXPECT_FALSE(fps->Visible());
    game.Tap(console.ControlRect(Control::FrameRate).Center());
    EXPECT_TRUE(fps->Visible());
    EXPECT_NEAR(fps->FramesPerSecond(), 60.0, 1.0);

    game.Tap(console.ControlRect(Control::Close).Center());
    EXPECT_FALSE(console.Visible());
    EXPECT_TRUE(fps->Visible()) << "the frame rate has its own switch";
    ASSERT_EQ(game.session.Finish(), 0) << game.errors.str();
}

TEST(DebugConsoleScene, TapsOnTheOpenConsoleNeverReachTheGameBehindIt) {
    TempFolder folder;
    Game game(folder.Path() / "profile");
    ASSERT_EQ(game.session.Prepare(), 0) << game.errors.str();
    game.Step(kFramesToLobby);
    // Resolved before the console opens; the same screen point is tapped twice below, once covered
    // and once free.
    const app::ClickResolution play = app::ResolveClick(game.Rt(), "LobbyScreen/Play");
    ASSERT_TRUE(play.target) << play.whyNot;

    game.Key(Key::F1);
    auto& gui = engine::debug::DebugGuiModule::Of(game.Rt());
    ASSERT_NE(gui.Context(), nullptr);
    {  // the console stretched over the whole screen, as a developer may drag it
        // ImGui calls work on the current context, so the console's own is made current for these
        // calls and the former one is put back. Setting a window by its title has an effect only
        // if that window exists, so the console must have been shown first.
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(gui.Context());
        ImGui::SetWindowPos(DebugConsole::kWindowTitle, ImVec2(0, 0));
        ImGui::SetWindowSize(DebugConsole::kWindowTitle, ImGui::GetIO().DisplaySize);
        ImGui::SetCurrentContext(previous);
    }
    game.Step(2);
    game.Tap(play.target->screenPoint);
    game.Step(30);
    EXPECT_FALSE(game.InGame()) << "the tap belonged to the console";

    // The counter-check: the same tap and the same wait now do open the game, so the earlier
    // result wasn't due to a missed button or too few frames.
    game.Console().Close();
    game.Step(2);
    game.Tap(play.target->screenPoint);
    game.Step(30);
    EXPECT_TRUE(game.InGame());
    ASSERT_EQ(game.session.Finish(), 0) << game.errors.str();
}

TEST(DebugConsoleScene, ClearSavedSettingsErasesTheStoreThroughThePlayerDataAndQuits) {
    TempFolder folder;
    const auto profile = folder.Path() / "profile";
    const char* keys[] = {"CurrentLevelNumber", "Money", "SelectedSkinId", "Sound", "vibroEnabled"};
    // Opens the store afresh from the profile folder and counts how many of the five keys are
    // there. It is called after a session has finished, so it sees what was left on disk.
    auto storedKeys = [&] {
        engine::SettingsStore::Options o;
        o.folder = profile;
        engine::SettingsStore store(std::move(o));
        int count = 0;
        for (const char* key : keys)
            count += store.HasKey(key) ? 1 : 0;
        return count;
    };
    {
        // The block ends the first session's life before the store is opened for counting.
        Game first(profile);
        ASSERT_EQ(first.session.Prepare(), 0) << first.errors.str();
        first.Step(kFramesToLobby);
        ASSERT_EQ(first.session.Finish(), 0) << first.errors.str();
    }
    ASSERT_EQ(storedKeys(), 5) << "a played profile holds the player's keys";

    Game game(profile);
    ASSERT_EQ(game.session.Prepare(), 0) << game.errors.str();
    game.Step(kFramesToLobby);
    game.Key(Key::F1);
    DebugConsole& console = game.Console();
    ASSERT_TRUE(console.Visible());
    game.Tap(console.ControlRect(Control::ClearSavedSettings).Center());
    // Tap runs up to two frames, so the quit may still be pending or already carried out.
    EXPECT_TRUE(game.Rt().QuitRequested() || game.Rt().IsShutDown());
    game.Step(5);
    EXPECT_TRUE(game.session.Done());
    ASSERT_EQ(game.session.Finish(), 0) << game.errors.str();
    // Read after Finish, so it also shows that ending the session doesn't write the keys back.
    EXPECT_EQ(storedKeys(), 0);
}

}  // namespace
}  // namespace apptest
