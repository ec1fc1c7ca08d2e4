/*
 * Hands a variant collection to the render module, or counts its variants when there is none, and
 * keeps the running total and the names that IsWarmedUp looks up.
 */
#include "engine/services/ShaderWarmUp.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"

namespace engine {

bool ShaderWarmUp::IsWarmedUp(const render::ShaderVariantCollection& collection) const {
    return !collection.name.empty() && _prepared.contains(collection.name);
}

int ShaderWarmUp::ShaderCount(const render::ShaderVariantCollection& collection) {
    // Four variants over two shaders give 2. Views suffice because the collection outlives this
    // set.
    std::unordered_set<std::string_view> names;
    for (const render::ShaderVariant& v : collection.variants)
        names.insert(v.shader);
    return static_cast<int>(names.size());
}

WarmUpResult ShaderWarmUp::WarmUp(const render::ShaderVariantCollection& collection) {
    WarmUpResult result;
    result.shaders = ShaderCount(collection);
    if (render::RenderModule* renderer = render::RenderModule::Of(_runtime))
        result.variants = renderer->WarmUp(collection);
    else
        result.variants = static_cast<int>(collection.variants.size());
    _totalVariants += result.variants;
    // The name is the key, so two unnamed collections could not be told apart.
    if (!collection.name.empty())
        _prepared.insert(collection.name);
    return result;
}

}  // namespace engine
