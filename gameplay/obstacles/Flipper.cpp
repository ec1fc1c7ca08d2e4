/*
 * Turns the input's hold events into spring targets on a hinge joint. Enabling runs Setup, which
 * waits for its four contracts one after another, takes the spring strength from the configuration
 * and only then subscribes. From there both callbacks go through Aim.
 */
#include "gameplay/obstacles/Flipper.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "engine/reflect/FieldTable.h"
#include "input/CInput.h"
#include "managers/MConfig.h"
#include "managers/MSound.h"
#include "modules/vibrations/CVibrationsManager.h"
#include "reactive/Awaitables.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CSound;
using Orvel::HyperCasualTemplate::Managers::SoundType;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Input::CInput;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

void Flipper::DescribeFields(engine::FieldTable<Flipper>& f) {
    f.Field("restPosition", &Flipper::restPosition)
        .Field("pressedPosition", &Flipper::pressedPosition)
        .Field("hitStrenght", &Flipper::hitStrenght)
        .Field("flipperDamper", &Flipper::flipperDamper)
        .Field("isVibroListener", &Flipper::isVibroListener);
}

void Flipper::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("Flipper.OnEnable");
}

void Flipper::OnDestroyed() {
    // The callbacks capture a raw this, so they must be dropped before the object goes.
    _lifetimeDisposables.Clear();
}

rx::Task<> Flipper::Setup() {
    _input = co_await AwaitContract<CInput>(Modules::All());
    _config = co_await AwaitContract<CConfig>(App::Common());
    _vibro = co_await AwaitContract<CVibrationsManager>(Modules::All());
    _sound = co_await AwaitContract<CSound>(App::Common());
    hinge = engine::Handle<engine::HingeJoint>(GetObject().GetComponent<engine::HingeJoint>());
    if (engine::HingeJoint* h = hinge.Get())
        h->SetUseSpring(true);
    // Replaces the authored strength. It comes before the subscriptions because Aim reads it on
    // each press and release.
    hitStrenght = _config->Core().flipperStrength;
    _lifetimeDisposables.Clear();
    _lifetimeDisposables.Add(_input->OnHoldStarted.Subscribe([this](rx::Unit) {
        _pressed = true;
        Aim(pressedPosition);
        if (isVibroListener)
            _vibro->PlayVibration.Execute(1);
        _sound->PlaySound.Execute(SoundType::FlipperClick);
    }));
    _lifetimeDisposables.Add(_input->OnHoldReleased.Subscribe([this](float) {
        _pressed = false;
        Aim(restPosition);
    }));
}

void Flipper::Aim(float target) {
    engine::HingeJoint* h = hinge.Get();
    // Without a hinge the flipper still clicks and tracks the hold, but does not swing.
    if (!h)
        return;
    // All three values are written together each time, so a changed damper takes effect at the
    // next press or release, not during a hold.
    h->SetSpring({hitStrenght, flipperDamper, target});
    h->SetUseLimits(true);
}
