#pragma once
// The built-in player of headless runs (--autoplay). It acts only through pointer events at screen
// positions, as a person would, so every press goes through the UI event system and the input manager:
//   - the lobby: taps the play button;
//   - play: holds a finger down and drags it so that the platform moves under the falling ball that needs
//     it most (the lowest one that is coming down), re-gripping near the screen edges. A hold is any
//     pointer down, so the level's flippers stay raised while it drags; when a ball comes at a flipper
//     that can send it towards a living enemy, it lifts the finger (the flippers drop) and presses again a
//     moment later at the same spot (the platform re-anchors its drag), which swings them into the ball.
//     A figure knocked down under the platform is out of reach: the player leaves it to the game, which
//     knocks it out of play. When the platform does not follow its drag for a few frames, it lifts and grips
//     again;
//   - the win and fail screens: taps continue once it is interactable;
//   - the rate-us dialog: taps its dismiss button;
//   - any other dialog (the developer panel): lets go of the platform and taps nothing until it is closed,
//     so its finger never drags or taps through the dialog nor fights someone else's click on it.
// It looks at the GUI stack each frame (phase 1) and queues synthetic pointer events on the engine's input,
// fed before the platform's own events in phase 2 of the same frame, so it plays the same on the headless
// platform and in a window (where a person can watch it). It taps
// only buttons that are interactable, and leaves a short pause (kTapPause of game time) after each tap so a
// screen's opening animation and its bindings settle, as a person's reaction time would.
//
// What the arena looks like (ball and platform positions, the drag gain) comes from an AutoplayArena; the
// session installs the game's one. Without an arena the player only drives the screens.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Vector.h"

#include "engine/platform/Input.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

namespace Orvel::Gui {
class GuiControllerBase;
}

namespace app {

// What the player sees of the arena during play, in screen pixels along x.
class AutoplayArena {
public:
    virtual ~AutoplayArena() = default;
    // True while a level is being played (the platform follows drags).
    virtual bool Playing(engine::Runtime& runtime) = 0;
    // Screen x of the platform's centre and of the ball it should catch (none: nothing to catch now).
    virtual std::optional<float> PlatformScreenX(engine::Runtime& runtime) = 0;
    virtual std::optional<float> TargetScreenX(engine::Runtime& runtime) = 0;
    // Pixels the platform moves per pixel of finger travel.
    virtual float DragGain(engine::Runtime& runtime) = 0;
    // True when a ball is about to reach a flipper whose swing can send it towards a living enemy.
    virtual bool WantsFlip(engine::Runtime&) { return false; }
    // How many times it chose where to put the platform (it plans when a landing changes, not per frame).
    virtual int Plans() const { return 0; }
};

// Which button of a screen the player taps: the first child button whose object name contains one of the
// words (case-insensitive), else the screen's only interactable button.
struct AutoplayScreenRule {
    std::string guiType;
    std::vector<std::string> buttonWords;
};

class Autoplay final : public engine::EngineModule {
public:
    static constexpr double kTapPause = 0.5;
    // The finger stays up this long before it presses again to swing the flippers, and a swing is not
    // repeated sooner than kFlipPause.
    static constexpr double kFlipLift = 0.12;
    static constexpr double kFlipPause = 0.7;

    explicit Autoplay(std::unique_ptr<AutoplayArena> arena);

    std::string_view ModuleName() const override { return "autoplay"; }
    void OnFrameStart(engine::Runtime& runtime) override;

    // The screens it knows and the buttons it presses on them.
    static const std::vector<AutoplayScreenRule>& ScreenRules();
    // The button the player would tap on `controller` by `rule`, interactable or not; null when none fits.
    static engine::ui::Button* ChooseButton(Orvel::Gui::GuiControllerBase& controller,
                                            const AutoplayScreenRule& rule);

    int Taps() const { return _taps; }
    int Flips() const { return _flips; }
    int Plans() const { return _arena ? _arena->Plans() : 0; }
    // Wall-clock seconds spent in the player's frame hook (what watching and planning cost the run).
    double BusySeconds() const { return _busySeconds; }

private:
    // `live`: the GUI stack, bottom to top (LiveControllers).
    bool DriveScreens(engine::Runtime& runtime, const std::vector<Orvel::Gui::GuiControllerBase*>& live);
    // A shown dialog that no screen rule answers (the developer panel) is on the stack.
    static bool UnansweredDialogOpen(const std::vector<Orvel::Gui::GuiControllerBase*>& live);
    void DrivePlatform(engine::Runtime& runtime);
    void Release(engine::Runtime& runtime);
    void Press(engine::Runtime& runtime, engine::PointerPhase phase, engine::Vec2 at);

    std::unique_ptr<AutoplayArena> _arena;
    double _pauseUntil = 0;
    int _taps = 0;
    bool _holding = false;
    int _flips = 0;
    double _repressAt = -1;  // game time to press again after a lift for a flip; < 0: none pending
    double _nextFlip = 0;
    float _lastPlatformX = 0;
    int _stuckFrames = 0;
    engine::Vec2 _finger;
    double _busySeconds = 0;
};

}  // namespace app
