#pragma once
// The second composition root: Modules::All() is the container of the service modules and the GUI manager,
// on the current runtime (created on first use, never replaced; during shutdown it throws std::logic_error).
#include "core/Container.h"

namespace Tarnwick::Common::Modules {

class Modules final {
public:
    Modules() = delete;
    static Container& All();
};

}  // namespace Tarnwick::Common::Modules
