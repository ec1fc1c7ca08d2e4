#include "app/Registration.h"

#include "core/App.h"
#include "core/CoreContentTypes.h"
#include "engine/audio/AudioContentTypes.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/render/UiRendering.h"
#include "engine/ui/UiContentTypes.h"
#include "gameplay/GameplayContentTypes.h"
#include "graphics/GraphicsContentTypes.h"
#include "gui/GuiContentTypes.h"
#include "input/InputContentTypes.h"
#include "managers/ManagersContentTypes.h"
#include "modules/ModulesContentTypes.h"
#include "screens/ScreensContentTypes.h"
#include "startup/StartupContentTypes.h"

namespace app {

void RegisterAllTypes(engine::Runtime& runtime) {
    engine::RegisterEngineContentTypes(runtime);
    engine::render::RegisterRenderContentTypes(runtime);
    engine::ui::RegisterUiContentTypes(runtime);  // with the animation and particle types
    // Drawing of canvases and particles (when a render module exists) and the text measurer of UI layout.
    engine::render::InstallUiRendering(runtime);
    engine::audio::RegisterAudioContentTypes(runtime);
    engine::RegisterPoolContentTypes(runtime);
    engine::RegisterPhysicsContentTypes(runtime);
    Orvel::Gui::RegisterGuiContentTypes(runtime);
    Tarnwick::Common::Modules::Input::RegisterInputContentTypes(runtime);
    Orvel::GameGraphics::RegisterGraphicsContentTypes(runtime);
    Tarnwick::Common::Modules::RegisterModulesContentTypes(runtime);
    Orvel::HyperCasualTemplate::Managers::RegisterManagersContentTypes(runtime);
    Orvel::Wobblecrash::RegisterGameplayContentTypes(runtime);
    Orvel::HyperCasualTemplate::Initialization::RegisterStartupContentTypes(runtime);
    Orvel::HyperCasualTemplate::Screens::RegisterScreensContentTypes(runtime);
    Tarnwick::Common::Misc::RegisterCoreContentTypes(runtime);
    // The composition root ties the units together, so it is registered here rather than by core.
    runtime.Holder<engine::ComponentTypes>()->Register<Orvel::HyperCasualTemplate::App>();
}

}  // namespace app
