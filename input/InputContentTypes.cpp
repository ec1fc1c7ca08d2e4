/*
 * Registers the input manager and its pointer receiver in the runtime's component type table,
 * which Holder must yield because the result is dereferenced directly.
 */
#include "input/InputContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Runtime.h"
#include "input/InputImageReceiver.h"
#include "input/MInput.h"

namespace Tarnwick::Common::Modules::Input {

void RegisterInputContentTypes(engine::Runtime& runtime) {
    engine::ComponentTypes& components = *runtime.Holder<engine::ComponentTypes>();
    components.Register<MInput>();
    components.Register<InputImageReceiver>();
}

}  // namespace Tarnwick::Common::Modules::Input
