#pragma once
// What an alpha tween fades: anything with a 0..1 opacity (the UI's canvas groups implement it). The
// implementer must be an engine object (a component), so the tween can hold it by weak handle and stop
// without touching it once it is destroyed.
#include "engine/core/TypeInfo.h"

namespace engine {

class IAlphaTarget {
    ENGINE_ROOT_INTERFACE(IAlphaTarget)

public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
