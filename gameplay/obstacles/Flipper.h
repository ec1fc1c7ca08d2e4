#pragma once
// A flipper: a bar on a hinge whose spring swings it to `pressedPosition` while the player holds a finger
// anywhere on the screen (the input contract's hold streams; the keyboard's hold key feeds the same
// streams) and back to `restPosition` when it is lifted. Every flipper of the level swings on the same
// touch; a press clicks (`FlipperClick`) and, for a vibration listener, vibrates. The spring strength is
// `CoreConfig.flipperStrength`.
//
// Decision: the subscriptions are made once per enable into the bag (cleared first), so an object that is
// disabled and enabled again does not swing twice per touch.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Joints.h"
#include "engine/reflect/FieldTable.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
class CSound;
}  // namespace Orvel::HyperCasualTemplate::Managers
namespace Tarnwick::Common::Modules::Input {
class CInput;
}
namespace Tarnwick::Common::Modules::Vibrations {
class CVibrationsManager;
}

class Flipper final : public engine::Component {
    ENGINE_TYPE(Flipper, engine::Component)

public:
    float restPosition = 0;
    float pressedPosition = 45;
    float hitStrenght = 10000;
    float flipperDamper = 150;
    bool isVibroListener = false;

    static void DescribeFields(engine::FieldTable<Flipper>& f);

    engine::Handle<engine::HingeJoint> hinge;
    // True while the hold is down (what the spring is aiming at).
    bool Pressed() const { return _pressed; }

    void OnEnabled() override;
    void OnDestroyed() override;

private:
    rx::Task<> Setup();
    void Aim(float target);

    std::shared_ptr<Tarnwick::Common::Modules::Input::CInput> _input;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    std::shared_ptr<Tarnwick::Common::Modules::Vibrations::CVibrationsManager> _vibro;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CSound> _sound;
    rx::SubscriptionBag _lifetimeDisposables;
    bool _pressed = false;
};
