#pragma once
// What every screen button does after its own action: the button pulse (vibration id 0), then the click
// sound, in this order.
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"

namespace Orvel::HyperCasualTemplate::Screens {

inline constexpr int kButtonVibrationId = 0;

inline void ButtonFeedback(Tarnwick::Common::Modules::Vibrations::CVibrationsManager& vibro,
                           Managers::CSound& sound) {
    vibro.PlayVibration.Execute(kButtonVibrationId);
    sound.PlaySound.Execute(Managers::SoundType::ButtonClick);
}

}  // namespace Orvel::HyperCasualTemplate::Screens
