#include "app/Registration.h"

#include "engine/audio/AudioContentTypes.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/render/RenderContentTypes.h"
#include "gameplay/GameplayContentTypes.h"
#include "gui/GuiContentTypes.h"
#include "managers/ManagersContentTypes.h"
#include "modules/ModulesContentTypes.h"
#include "screens/ScreensContentTypes.h"

namespace app {

void RegisterAllTypes(engine::Runtime& runtime) {
    engine::RegisterEngineContentTypes(runtime);
    engine::render::RegisterRenderContentTypes(runtime);
    engine::audio::RegisterAudioContentTypes(runtime);
    engine::RegisterPoolContentTypes(runtime);
    engine::RegisterPhysicsContentTypes(runtime);
    Orvel::Gui::RegisterGuiContentTypes(runtime);  // with the engine's UI and animation types it builds on
    Tarnwick::Common::Modules::RegisterModulesContentTypes(runtime);
    Orvel::HyperCasualTemplate::Managers::RegisterManagersContentTypes(runtime);
    Orvel::Wobblecrash::RegisterGameplayContentTypes(runtime);
    Orvel::HyperCasualTemplate::Screens::RegisterScreensContentTypes(runtime);
}

}  // namespace app
