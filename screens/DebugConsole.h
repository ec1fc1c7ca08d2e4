#pragma once
// The on-device debug console: an overlay panel (engine/debug/DebugGui.h) that lists the logging facade's
// message buffer, newest first (each message's kind and text; its stack trace on demand: hovering a message
// shows it, the "Stack traces" switch shows all of them inline), with the debug options' buttons "Close"
// and "Clear saved settings" (screens/DebugOptions.h) and a "Frame rate" switch that shows or hides the
// authored frame-rate root (DebugTools' other root).
//
// The console is shown while its object is active: the production scene hosts it on DebugTools' console
// root, so DebugTools' switches (and its crash handling) show and hide it, and F1 toggles that root
// (DebugConsoleHotkey). It is a plain component: in the headless runtime it keeps the same state (shown or
// not, the lines it would show) and its ImGui frame is built and clicked exactly as in the window; only the
// drawing needs the window. Buttons act after the panel's window is finished.
#include <string>
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/debug/DebugGui.h"
#include "engine/log/Logger.h"
#include "engine/math/Rect.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::HyperCasualTemplate::Screens {

class DebugConsole final : public engine::Component, public engine::debug::DebugPanel {
    ENGINE_TYPE(DebugConsole, engine::Component)

public:
    static constexpr const char* kWindowTitle = "Debug console";

    enum class Control { Close, ClearSavedSettings, StackTraces, FrameRate };

    struct Line {
        engine::LogKind kind;
        std::string text;
        std::string stackTrace;  // empty unless stack traces are shown inline
    };

    void OnEnabled() override;
    void OnDisabled() override;
    void DrawDebugGui(engine::Runtime& runtime) override;

    bool Visible() const { return IsActiveAndEnabled(); }
    // The lines the panel shows now, newest first (a copy; for tools and tests).
    std::vector<Line> Lines() const;
    bool ShowStackTraces() const { return showStackTraces; }
    void SetShowStackTraces(bool show) { showStackTraces = show; }
    // The last option's outcome shown under the buttons (empty until an option ran).
    const std::string& Status() const { return _status; }

    // Where a control was drawn in the last ImGui frame, in screen pixels (origin bottom left, like pointer
    // events): where a tap presses it. Empty before the panel was first drawn.
    engine::Rect ControlRect(Control control) const { return _controlRects[static_cast<int>(control)]; }

    // The options' buttons.
    void Close();
    void ClearSavedSettings();

    static void DescribeFields(engine::FieldTable<DebugConsole>& f) {
        f.Field("showStackTraces", &DebugConsole::showStackTraces)
            .Field("frameRateRoot", &DebugConsole::frameRateRoot);
    }

    // Authored: whether stack traces start shown inline; the frame-rate display's root (may be absent: no
    // switch is shown).
    bool showStackTraces = false;
    engine::Handle<engine::SceneObject> frameRateRoot;

private:
    void RememberControlRect(Control control);

    std::string _status;
    engine::Rect _controlRects[4];
};

// Toggles the console root (shows or hides the debug console) when F1 is pressed.
class DebugConsoleHotkey : public engine::Component {
    ENGINE_TYPE(DebugConsoleHotkey, engine::Component)

public:
    void Update() override;
    static void DescribeFields(engine::FieldTable<DebugConsoleHotkey>& f) {
        f.Field("consoleRoot", &DebugConsoleHotkey::consoleRoot);
    }

    // Authored.
    engine::Handle<engine::SceneObject> consoleRoot;
};

}  // namespace Orvel::HyperCasualTemplate::Screens
