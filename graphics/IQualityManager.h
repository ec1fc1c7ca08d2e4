#pragma once
// What consumers of the quality manager see. OnQualityChanged() is the event raised after the level was read
// at start-up and after every SetQuality; subscribing returns the handle that unsubscribes.
#include "engine/core/TypeInfo.h"
#include "graphics/GraphicsSettings.h"
#include "graphics/Quality.h"
#include "reactive/EventStream.h"
#include "reactive/Unit.h"

namespace Orvel::GameGraphics {

class IQualityManager {
    ENGINE_ROOT_INTERFACE(IQualityManager)

public:
    virtual ~IQualityManager() = default;
    virtual Quality GetQuality() const = 0;
    virtual const GraphicsSettings& Settings() const = 0;
    virtual void InitManager() = 0;
    virtual void SetQuality(Quality quality) = 0;
    virtual const rx::EventStream<rx::Unit>& OnQualityChanged() const = 0;
};

}  // namespace Orvel::GameGraphics
