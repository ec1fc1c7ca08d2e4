#pragma once
// Shader-variant warm-up: prepares a collection of variants ahead of their first use. With a render module
// on the runtime the work goes to its backend (the GL backend compiles and draws each variant once off
// screen; the headless backend counts the variants of known shaders). A runtime without a renderer counts
// every variant as prepared, so tools and tests see the same bookkeeping.
//
// A collection is prepared once per runtime: it is identified by its name, and IsWarmedUp() reports whether
// a collection of that name was prepared already (a nameless collection is never remembered).
#include <string>
#include <unordered_set>

#include "engine/core/RuntimeFwd.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct WarmUpResult {
    int shaders = 0;   // distinct shader names in the collection
    int variants = 0;  // variants the backend prepared
};

class ShaderWarmUp {
public:
    explicit ShaderWarmUp(Runtime& runtime) : _runtime(runtime) {}

    bool IsWarmedUp(const render::ShaderVariantCollection& collection) const;
    // Blocking: returns when every variant was handed to the backend.
    WarmUpResult WarmUp(const render::ShaderVariantCollection& collection);
    int TotalVariantsWarmed() const { return _totalVariants; }

    // The number of distinct shader names of a collection.
    static int ShaderCount(const render::ShaderVariantCollection& collection);

private:
    Runtime& _runtime;
    std::unordered_set<std::string> _prepared;
    int _totalVariants = 0;
};

}  // namespace engine
