/*
 * Adds the loading screen to the component types that the given runtime holds; no other type is
 * registered here.
 */
#include "startup/StartupContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "startup/LoadingScreen.h"

namespace Orvel::HyperCasualTemplate::Initialization {

void RegisterStartupContentTypes(engine::Runtime& runtime) {
    runtime.Holder<engine::ComponentTypes>()->Register<Gui::LoadingScreen>();
}

}  // namespace Orvel::HyperCasualTemplate::Initialization
