/*
 * Runs the engine's shader warm-up for one authored collection and logs how long it took. Enabling
 * the component subscribes to the contract's command and then calls the same method directly, so
 * both routes pass one check that skips finished work.
 */
#include "graphics/MShadersWarmUpHelper.h"

#include <chrono>

#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/RegisterForLife.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"

namespace Orvel::GameGraphics {

void MShadersWarmUpHelper::OnEnabled() {
    _contract = Tarnwick::Common::Extensions::Get<CShadersWarmUpHelper>(this, "");
    _lifetimeDisposables += _contract->WarmUp.Subscribe([this] { WarmUp(); });
    WarmUp();
    Tarnwick::Common::Modules::RegisterForLife(Tarnwick::Common::Modules::Modules::All(), _contract);
}

void MShadersWarmUpHelper::WarmUp() {
    engine::ShaderWarmUp& warmUp = engine::DeviceServices::Of(GetRuntime()).Shaders();
    if (!Shaders || warmUp.IsWarmedUp(*Shaders))
        return;
    // The steady clock cannot jump when the system time is adjusted, so the measured duration is
    // never negative.
    const auto start = std::chrono::steady_clock::now();
    const engine::WarmUpResult result = warmUp.WarmUp(*Shaders);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Utils::OrvelLog::LogFormat("Shaders {0} with variants {1} were warmed. ({2} ms)", result.shaders,
                               static_cast<int>(Shaders->variants.size()), ms);
}

}  // namespace Orvel::GameGraphics
