#pragma once
// The developer panel (a dialog; F2 opens it, see DevPanelHotkey): step the level number back and forth
// (reloading with a fresh template choice), add 500 money, erase the saved state and quit, and cycle the
// quality level (Low, Medium, High, Ultra, Low...). Level steps pay no level reward.
//
// The level-back button goes below level number 0 (0 becomes -1, and so on down to -kMaxLevelNumber): it is
// the developer's way to the start of the level list whatever the stored number, and every reader copes
// with a negative number (the template index is 0, the screens show the number plus one, the rate-us prompt
// opens from level 1 only). Such a number lives for the session: the next start loads it as 0 (the player
// data's range check, with a warning).
#include <memory>

#include "engine/content/ObjectReference.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"

namespace Orvel::GameGraphics {
class CQM;
}
namespace Orvel::HyperCasualTemplate::Managers {
class CData;
class CGame;
class CConfig;
}  // namespace Orvel::HyperCasualTemplate::Managers

namespace Orvel::HyperCasualTemplate::Screens {

class DevPanel : public Orvel::Gui::GuiController {
    ENGINE_TYPE(DevPanel, Orvel::Gui::GuiController)

public:
    static constexpr int kMoneyStep = 500;
    // Texture-coordinate channels 1 to 3.
    static constexpr std::uint32_t kShaderChannels = 7;

    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<engine::ui::Button> previousLevelButton;
    engine::Handle<engine::ui::Button> nextLevelButton;
    engine::Handle<engine::ui::Button> addMoneyButton;
    engine::Handle<engine::ui::Button> resetButton;
    engine::Handle<engine::ui::Button> qualityButton;
    engine::Handle<engine::ui::Text> qualityText;

    static void DescribeFields(engine::FieldTable<DevPanel>& f);

protected:
    rx::Task<> Init() override;

private:
    void Bind(engine::ui::Button* button, std::function<void()> action);
    void ShowQuality();

    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CData> _data;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Orvel::GameGraphics::CQM> _qm;
};

// Opens the developer panel (display mode Dialog) when F2 is pressed and no panel is open.
class DevPanelHotkey : public engine::Component {
    ENGINE_TYPE(DevPanelHotkey, engine::Component)

public:
    void Update() override;
    static void DescribeFields(engine::FieldTable<DevPanelHotkey>&) {}
};

}  // namespace Orvel::HyperCasualTemplate::Screens
