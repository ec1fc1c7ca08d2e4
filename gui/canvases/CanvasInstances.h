#pragma once
// The live static and dynamic canvas of one runtime (a runtime holder), kept by weak handle.
#include "engine/core/EngineObject.h"

namespace Orvel::Gui::Canvases {

class StaticCanvas;
class DynamicCanvas;

struct CanvasInstances {
    engine::Handle<StaticCanvas> staticCanvas;
    engine::Handle<DynamicCanvas> dynamicCanvas;
};

}  // namespace Orvel::Gui::Canvases
