#pragma once
// The sizes one content file may have. Authored content is far below them (the largest scene has a few
// dozen objects, the deepest file 14 levels of nesting, the longest array 28 elements); they exist so that a
// broken or hostile file is refused with a clear message instead of taking minutes per frame (10,000
// coincident colliders on one object), seconds to validate (a million children) or the whole memory.
// docs/content-format.md lists them for designers.
#include <cstddef>

#include "engine/reflect/JsonText.h"

namespace engine {

struct ContentLimits {
    static constexpr std::size_t kMaxFileBytes = 4u << 20;  // 4 MiB, any content file
    static constexpr std::size_t kMaxJsonDepth = 64;        // arrays and objects inside each other
    static constexpr std::size_t kMaxArrayLength = 4096;    // elements of any one JSON array
    static constexpr std::size_t kMaxObjects = 4096;        // scene objects in one scene or template file
    static constexpr std::size_t kMaxComponents = 64;       // components (colliders among them) per object

    static constexpr JsonLimits Json() { return {kMaxJsonDepth, kMaxArrayLength}; }
};

}  // namespace engine
