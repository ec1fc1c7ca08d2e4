#pragma once
// The screen between levels: "LEVEL {n}" for the level about to be played, the money, the play button (its
// first click per showing starts play) and a settings menu with sound, vibration, analytics and rate-us
// buttons. The toggle buttons' images are tinted with enabledIconColor / disabledIconColor after their
// settings; the developer button is hidden. Every button handler ends with the button pulse and the click
// sound. The skins button opens the skins screen (SkinsScreen) as a dialog that hides the lobby, whatever
// the money: a player without money still chooses among the skins they own. The first time the lobby is shown
// on a profile it tells the player, in a screen message (kAnalyticsNotice), that play events are recorded
// locally and where to turn that off.
#include <memory>

#include "engine/content/ObjectReference.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"
#include "screens/CountUpText.h"

namespace Tarnwick::Common::Modules::Vibrations {
class CVibrationsManager;
}

namespace Orvel::HyperCasualTemplate::Managers {
class CData;
class CGame;
class CSound;
class CRateUs;
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace Orvel::HyperCasualTemplate::Screens {

class LobbyScreen : public Orvel::Gui::GuiController {
    ENGINE_TYPE(LobbyScreen, Orvel::Gui::GuiController)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Text> _levelText;
    engine::Handle<engine::ui::Text> _moneyText;
    engine::Handle<engine::ui::Button> _playBtn;
    engine::Handle<engine::ui::Text> _playBtnText;
    engine::Handle<engine::ui::Button> settingsButton;
    engine::Handle<engine::SceneObject> settingsMenu;
    engine::Handle<engine::ui::Button> soundButton;
    engine::Handle<engine::ui::Button> vibrationButton;
    engine::Handle<engine::ui::Button> analyticsButton;
    engine::Handle<engine::ui::Button> rateUsButton;
    engine::Handle<engine::ui::Button> devButton;
    engine::Handle<engine::ui::Button> skinsButton;
    engine::Color enabledIconColor{1, 1, 1, 1};
    engine::Color disabledIconColor{0.5f, 0.5f, 0.5f, 1};

    static void DescribeFields(engine::FieldTable<LobbyScreen>& f);

    static constexpr const char* kAnalyticsNotice =
        "Play events are recorded on this computer only. The analytics switch in the settings menu turns "
        "that off.";

protected:
    rx::Task<> Init() override;

private:
    void Tint(engine::ui::Button* button, bool on) const;
    void BindEveryClick(engine::ui::Button* button, std::function<void()> action);

    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CSound> _sound;
    std::shared_ptr<Tarnwick::Common::Modules::Vibrations::CVibrationsManager> _vibro;
    std::shared_ptr<Managers::CRateUs> _rateUs;
    // The coin counter counts up when money is paid (the win screen's continue pays into it).
    CountUpText _moneyCounter;
};

}  // namespace Orvel::HyperCasualTemplate::Screens
