#pragma once
// Registers the pool component with the runtime's content types, so scenes can author "ObjectPool".
namespace engine {

class Runtime;

void RegisterPoolContentTypes(Runtime& runtime);

}  // namespace engine
