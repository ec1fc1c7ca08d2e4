#pragma once
// A marker: GuiEffect::Desaturate leaves the object carrying it, and its whole subtree, in full colour.
#include "engine/core/Component.h"

namespace Orvel::Utils::Desaturate {

class SkipDesaturate : public engine::Component {
    ENGINE_TYPE(SkipDesaturate, engine::Component)
};

}  // namespace Orvel::Utils::Desaturate
