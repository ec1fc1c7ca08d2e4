#pragma once
// The shader warm-up's public face in Modules::All(): execute WarmUp to prepare the collection (again).
#include "core/Contract.h"
#include "reactive/Command.h"

namespace Orvel::GameGraphics {

class CShadersWarmUpHelper final : public Tarnwick::Common::Contract<CShadersWarmUpHelper> {
public:
    Input<rx::Command<>> WarmUp;
};

}  // namespace Orvel::GameGraphics
