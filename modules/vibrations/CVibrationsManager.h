#pragma once
// The vibrations module's contract, registered in Modules::All() by the vibrations manager: vibration
// requests by id and the player's toggle. The player-data manager restores and stores the toggle.
#include "core/Contract.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/Unit.h"

namespace Tarnwick::Common::Modules::Vibrations {

class CVibrationsManager : public Contract<CVibrationsManager> {
public:
    Input<rx::Command<int>> PlayVibration;
    Input<rx::Command<rx::Unit>> PlayVibrate;
    // False until the manager starts; the player's toggle.
    Output<rx::ObservableProperty<bool>> VibrationsEnabled{false};
    Output<rx::ObservableProperty<bool>> CanVibrate{true};
};

}  // namespace Tarnwick::Common::Modules::Vibrations
