/*
 * Turns contacts and hits into feedback: one helper plays a clip through the shared sound service,
 * the other kicks the main camera's shake. Neither keeps any state between calls.
 */
#include "gameplay/GameFeel.h"

#include <stdexcept>

#include "core/App.h"
#include "core/OrvelLog.h"
#include "gameplay/CameraShake.h"
#include "managers/MSound.h"

namespace Orvel::Wobblecrash::Feel {

void PlayContactSound(Orvel::HyperCasualTemplate::Managers::SoundType type) {
    using Orvel::HyperCasualTemplate::App;
    using Orvel::HyperCasualTemplate::Managers::CSound;
    auto sound = App::Common().Resolve<CSound>();
    if (!sound)
        return;
    try {
        // Only std::invalid_argument is absorbed here; another exception from the sound service
        // reaches the caller.
        sound->PlaySound.Execute(type);
    } catch (const std::invalid_argument& error) {
        // A sound configuration without this clip: the contact stays silent, the play goes on.
        Orvel::Utils::OrvelLog::LogWarning(error.what());
    }
}

void ShakeMainCamera(engine::Runtime& runtime, float strength) {
    if (auto* shake = Components::CameraShake::OfMainCamera(runtime))
        shake->Kick(strength);
}

}  // namespace Orvel::Wobblecrash::Feel
