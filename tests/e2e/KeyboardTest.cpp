// Playing with the keyboard alone: Enter presses each screen's main button, Left/Right slide the platform.
// A key player (it reads where the ball will land, as the autoplay player does, but only holds keys) wins
// level 1 and continues; its keys, written as a scripted input file, win the same level again in a fresh
// headless run: a seeded run is repeatable from its keys, and no pointer event is needed anywhere.
#include <fstream>

#include "app/AutoplayGameArena.h"
#include "app/ScriptedInput.h"
#include "screens/GameScreen.h"
#include "screens/ResultScreen.h"
#include "tests/e2e/GameRun.h"

namespace e2etest {
namespace {

struct KeyLine {
    double t;
    std::string key;
    std::string phase;  // "down", "up" or "" (a press)
};

// Holds Left or Right while the platform is more than a few pixels from where the ball will land.
class KeyPlayer {
public:
    explicit KeyPlayer(GameRun& run) : _run(run), _arena(app::MakeGameArena()) {}

    void Press(const std::string& key) {
        Inject(key, "");
        _run.Runtime().InjectKey(Key(key), true);
        _run.StepSeconds(1.0 / 60);
        _run.Runtime().InjectKey(Key(key), false);
    }
    void Steer() {
        engine::Runtime& rt = _run.Runtime();
        std::string want;
        // Wider than one frame's key travel (the platform would flip between the keys every frame).
        const float deadBand = static_cast<float>(rt.Screen().width) / 100;
        if (_arena->Playing(rt)) {
            const auto platform = _arena->PlatformScreenX(rt);
            const auto target = _arena->TargetScreenX(rt);
            if (platform && target && *target - *platform > deadBand)
                want = "right";
            else if (platform && target && *platform - *target > deadBand)
                want = "left";
        }
        if (want == _held)
            return;
        if (!_held.empty()) {
            Inject(_held, "up");
            _run.Runtime().InjectKey(Key(_held), false);
        }
        if (!want.empty()) {
            Inject(want, "down");
            _run.Runtime().InjectKey(Key(want), true);
        }
        _held = want;
    }
    void Release() {
        if (_held.empty())
            return;
        Inject(_held, "up");
        _run.Runtime().InjectKey(Key(_held), false);
        _held.clear();
    }
    const std::vector<KeyLine>& Lines() const { return _lines; }

private:
    static engine::Key Key(const std::string& name) { return app::KeyFromName(name); }
    // Injected now, delivered in the next frame: the script line fires in that frame too.
    void Inject(const std::string& key, const std::string& phase) {
        _lines.push_back({_run.GameTime() + 1.0 / 120, key, phase});
    }

    GameRun& _run;
    std::unique_ptr<app::AutoplayArena> _arena;
    std::string _held;
    std::vector<KeyLine> _lines;
};

TEST(Keyboard, EnterPlaysAndContinuesAndTheArrowKeysAloneWinLevelOneAgainFromTheirScript) {
    testsupport::TempFolder folder;
    std::vector<KeyLine> script;
    int money = 0;
    {
        GameRun run(folder, "keys");
        ASSERT_TRUE(run.Start());
        KeyPlayer player(run);
        ASSERT_TRUE(run.StepUntil([&] { return run.ReadyLobby() != nullptr; }, kStartUpSeconds, "lobby"));
        // Enter until the lobby takes it (its play button ignores presses while the lobby still fades in).
        for (int tries = 0; tries < 20 && !run.Shown<Screens::GameScreen>("GameScreen"); ++tries) {
            player.Press("return");
            run.StepSeconds(0.25);
        }
        ASSERT_NE(run.Shown<Screens::GameScreen>("GameScreen"), nullptr) << "Enter on the lobby plays";
        Screens::WinScreen* win = nullptr;
        ASSERT_TRUE(run.StepUntil(
            [&] {
                player.Steer();
                win = run.Shown<Screens::WinScreen>("WinScreen");
                return win != nullptr || run.Shown<Screens::FailScreen>("FailScreen") != nullptr;
            },
            kLevelSeconds, "a result of level 1 played with the keys"));
        player.Release();
        ASSERT_NE(win, nullptr) << "the key player lost level 1: " << run.ResultsText();
        ASSERT_TRUE(
            run.StepUntil([&] { return win->_continueBtn->IsInteractable(); }, 10, "continue enabled"));
        player.Press("space");
        ASSERT_TRUE(run.StepUntil(
            [&] { return run.ReadyLobby() && GameRun::Data()->CurrentLevelNumber.Value() == 1; }, 10,
            "the lobby of level 2 after Space on the win screen"));
        money = GameRun::Data()->Money.Value();
        EXPECT_GT(money, 0);
        script = player.Lines();
        run.End();
    }

    const std::filesystem::path input = folder.Path() / "keys.jsonl";
    {
        std::ofstream out(input);
        for (const KeyLine& line : script) {
            Json j = {{"t", line.t}, {"key", line.key}};
            if (!line.phase.empty())
                j["phase"] = line.phase;
            out << j.dump() << '\n';
        }
    }
    GameRun replay(folder, "replay");
    replay.options.inputFile = input.string();
    ASSERT_TRUE(replay.Start());
    ASSERT_TRUE(replay.StepUntil(
        [&] { return replay.ReadyLobby() && GameRun::Data()->CurrentLevelNumber.Value() == 1; },
        kLevelSeconds, "the lobby of level 2 from the scripted keys"));
    EXPECT_EQ(GameRun::Data()->Money.Value(), money) << replay.ResultsText();
    ASSERT_FALSE(replay.Results().empty());
    EXPECT_TRUE(replay.Results().front().win);
    replay.End();
}

}  // namespace
}  // namespace e2etest
