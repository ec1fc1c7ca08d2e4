#pragma once
// The quality manager's public face in Modules::All(). The manager is held by weak handle: it reads as empty
// once the manager's object is destroyed, while the contract lives on.
#include "core/Contract.h"
#include "engine/core/EngineObject.h"
#include "graphics/IQualityManager.h"
#include "reactive/ObservableProperty.h"

namespace Orvel::GameGraphics {

class CQM final : public Tarnwick::Common::Contract<CQM> {
public:
    Output<rx::ObservableProperty<engine::Handle<IQualityManager>>> QualityManager;
};

}  // namespace Orvel::GameGraphics
