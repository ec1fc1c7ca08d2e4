#pragma once
// How a GUI enters the GUI stack (see GuiManager). The values 2 to 5 are the dialog modes: a controller shown
// in one of them lives in its own canvas, sorted above the static canvas.
#include <cstdint>
#include <string_view>

namespace Orvel::Gui {

enum class DisplayMode : std::int32_t {
    Persistent = 0,         // overlay that stays above screens
    Screen = 1,             // full screen; a new one closes the old
    DialogAddFront = 2,     // earlier dialogs are hidden until it closes
    DialogCloseOthers = 3,  // closes every other dialog
    DialogHideScreen = 4,   // hides the screens (and earlier dialogs) until the last dialog closes
    Dialog = 5,             // added on top; nothing else is hidden
};

constexpr bool IsDialogMode(DisplayMode mode) {
    return mode >= DisplayMode::DialogAddFront && mode <= DisplayMode::Dialog;
}

constexpr std::string_view DisplayModeName(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::Persistent:
            return "Persistent";
        case DisplayMode::Screen:
            return "Screen";
        case DisplayMode::DialogAddFront:
            return "DialogAddFront";
        case DisplayMode::DialogCloseOthers:
            return "DialogCloseOthers";
        case DisplayMode::DialogHideScreen:
            return "DialogHideScreen";
        case DisplayMode::Dialog:
            return "Dialog";
    }
    return "Unknown";
}

}  // namespace Orvel::Gui
