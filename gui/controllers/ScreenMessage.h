#pragma once
// The overlay of short toast messages stacked in a column, and a "connecting" indicator. The GUI manager
// shows it on demand in mode Persistent (ShowAlert/ShowWarning/ShowMessage/ShowConnection of IGuiManager);
// it then stays on the stack.
//
// A toast is a copy of _messageElemPrefab (a MessageElement template) added as the last child of the column
// _layoutRoot; when the column holds more than _maxMessages children, the oldest start hiding. Above the
// lowest quality level each new toast slides the column up from one toast height below its resting
// position _defaultMessagesPosition over _slideUpDuration seconds of unscaled time (linear, clamped).
// ShowAlert uses the toast's own text colour, ShowMessage white, ShowWarning yellow; a warning with a
// positive delay appears after that many seconds of game time.
//
// ShowConnection counts outstanding "connecting" requests: each connecting call opens the overlay's
// animation and shows the indicator; each "connected" call plays the close animation, after which the
// indicator shows while requests remain and the overlay's alpha returns to 1.
//
// Decisions:
// - The slide and the delayed warnings run on the runtime's routine runner, not on this component: the
//   overlay's cross-fade (its open and close animation) stops every routine of its own component, which
//   would leave the column stranded mid-slide or drop a pending warning. They are still the overlay's own:
//   Dispose (and destruction) stops them, and they stop themselves once the overlay is gone.
// - A "connected" call with no request outstanding keeps the count at 0 instead of going negative, so an
//   unmatched call cannot swallow the next "connecting".
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/math/Vector.h"
#include "gui/GuiController.h"
#include "gui/controllers/elements/ConnectionElement.h"
#include "gui/controllers/elements/MessageElement.h"

namespace Orvel::Gui::Controllers {

class ScreenMessage : public GuiController {
    ENGINE_TYPE(ScreenMessage, GuiController)

public:
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    static constexpr engine::Color kYellow{1, 0.92f, 0.016f, 1};

    // --- authored ---------------------------------------------------------------------------------------
    int _maxMessages = 5;
    engine::AssetRef<engine::Template> _messageElemPrefab;
    engine::Handle<engine::ui::RectTransform> _layoutRoot;
    float _showInfoDuration = 3;
    float _slideUpDuration = 0.25f;
    engine::Vec2 _defaultMessagesPosition{0, 440};
    engine::Handle<Elements::ConnectionElement> _connectionElement;

    void ShowAlert(const std::string& text) { ShowText(text, std::nullopt); }
    void ShowWarning(const std::string& text, float delay);
    void ShowMessage(const std::string& text) { ShowText(text, kWhite); }
    void ShowConnection(bool connecting, const std::string& text);
    void Dispose() override;
    void OnDestroyed() override;

    int RetainCount() const { return _retainCount; }
    bool IsSliding() const;

    static void DescribeFields(engine::FieldTable<ScreenMessage>& f);

private:
    void ShowText(const std::string& text, std::optional<engine::Color> color);
    void StartSlide();
    void StopOwnRoutines();
    engine::Routine Slide(engine::Vec2 from, engine::Vec2 to, float duration);
    engine::Routine DelayedWarning(std::string text, float delay);

    int _retainCount = 0;
    engine::RoutineHandle _slideMessagesUp;
    std::vector<engine::RoutineHandle> _delayedWarnings;
};

}  // namespace Orvel::Gui::Controllers
