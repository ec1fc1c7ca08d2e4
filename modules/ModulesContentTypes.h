#pragma once
// Registration of the content types of the service modules (records and components), called from app/ and
// tests.
namespace engine {
class Runtime;
}

namespace Tarnwick::Common::Modules {

void RegisterModulesContentTypes(engine::Runtime& runtime);

}  // namespace Tarnwick::Common::Modules
