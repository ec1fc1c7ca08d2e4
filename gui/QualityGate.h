#pragma once
// The GUI's one question about graphics quality: whether the current engine quality level is the lowest
// (index 0). At the lowest level GUI elements skip their animations (toasts vanish on a timer, the column
// does not slide, buttons do not bounce).
#include "engine/core/RuntimeFwd.h"
#include "engine/services/DeviceServices.h"

namespace Orvel::Gui {

inline bool AtLowestQuality(engine::Runtime& runtime) {
    return engine::DeviceServices::Of(runtime).Quality().Level() == 0;
}

}  // namespace Orvel::Gui
