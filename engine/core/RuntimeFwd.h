#pragma once
// For headers that only pass a runtime along (`Runtime&`, `Runtime*`): the name without the ~100k lines
// engine/core/Runtime.h brings in. Code that calls into the runtime includes Runtime.h itself.

namespace engine {
class Runtime;
}  // namespace engine
