#pragma once
// Registration of the input manager's component types, called from app/ and tests.
namespace engine {
class Runtime;
}

namespace Tarnwick::Common::Modules::Input {

void RegisterInputContentTypes(engine::Runtime& runtime);

}  // namespace Tarnwick::Common::Modules::Input
