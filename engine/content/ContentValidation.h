#pragma once
// Checks every file of a content root the way the game would load it: scenes are built and resolved (then
// discarded), templates, levels, records and text assets are loaded through their loaders, the scene index
// is read. Kinds whose loader is not registered are counted as skipped. Files directly in the root (notes
// such as README.md) are not content; a file in an unknown folder is an error (a misspelt folder would
// otherwise hide content).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/RuntimeFwd.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

struct ValidationResult {
    std::size_t checked = 0;
    std::size_t skipped = 0;
    std::vector<std::string> skippedKinds;  // kinds without a registered loader that had files
};

// Uses the runtime's Assets root; every error is added to `errors`.
ValidationResult ValidateContent(Runtime& runtime, ContentErrors& errors);

}  // namespace engine
