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
#include "graphics/MShadersWarmUpHelper.h"
#include "gui/GuiContentTypes.h"
#include "managers/ManagersContentTypes.h"
#include "modules/ModulesContentTypes.h"
#include "screens/ScreensContentTypes.h"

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
    Tarnwick::Common::Modules::RegisterModulesContentTypes(runtime);
    Orvel::HyperCasualTemplate::Managers::RegisterManagersContentTypes(runtime);
    Orvel::Wobblecrash::RegisterGameplayContentTypes(runtime);
    Orvel::HyperCasualTemplate::Screens::RegisterScreensContentTypes(runtime);
    Tarnwick::Common::Misc::RegisterCoreContentTypes(runtime);
    // The composition root and the shader warm-up belong to no layer's own registration.
    auto& components = *runtime.Holder<engine::ComponentTypes>();
    components.Register<Orvel::HyperCasualTemplate::App>();
    components.Register<Orvel::GameGraphics::MShadersWarmUpHelper>();
}

}  // namespace app
