/*
 * Enters the screens' component classes in a runtime's type table, which lets content create them
 * by name.
 */
#include "screens/ScreensContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "screens/DebugConsole.h"
#include "screens/DevPanel.h"
#include "screens/FrameRateDisplay.h"
#include "screens/GameScreen.h"
#include "screens/LobbyScreen.h"
#include "screens/RateUsScreen.h"
#include "screens/ResultScreen.h"
#include "screens/SkinsScreen.h"

namespace Orvel::HyperCasualTemplate::Screens {

void RegisterScreensContentTypes(engine::Runtime& runtime) {
    // The table is held by the given runtime, so each runtime needs its own call.
    auto& types = *runtime.Holder<engine::ComponentTypes>();
    types.Register<RateUsScreen>();
    types.Register<LobbyScreen>();
    types.Register<ProgressBar>();
    types.Register<GameScreen>();
    // Registered beside its two subclasses, whose field tables build on this one's through Base.
    types.Register<ResultScreen>();
    types.Register<WinScreen>();
    types.Register<FailScreen>();
    types.Register<DevPanel>();
    types.Register<SkinsScreen>();
    types.Register<DevPanelHotkey>();
    types.Register<DebugConsole>();
    types.Register<DebugConsoleHotkey>();
    types.Register<FrameRateDisplay>();
}

}  // namespace Orvel::HyperCasualTemplate::Screens
