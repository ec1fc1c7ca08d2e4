#pragma once
// A short shake of the camera it sits on, for the hits and bursts players of the genre expect to feel: a
// heavy hit and a kill kick it (GameFeel.h). The camera turns by a small wobble (yaw and pitch, at most
// `maxDegrees` × strength, fading out over `duration` seconds of unscaled time) only for drawing: the
// wobble is put on in the late update and taken off again at the end of the frame, so the camera's pose
// that gameplay, input and the physics read (the platform's screen-to-world point, the autoplay's aim) never
// moves. The wobble is a fixed function of time, not random: a seeded run draws the same numbers with or
// without shakes.
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/reflect/FieldTable.h"
#include "reactive/SubscriptionBag.h"

namespace engine {
class Runtime;
}

namespace Orvel::Wobblecrash::Components {

class CameraShake final : public engine::Component {
    ENGINE_TYPE(CameraShake, engine::Component)

public:
    // --- authored
    float maxDegrees = 0.3f;
    float duration = 0.35f;

    static void DescribeFields(engine::FieldTable<CameraShake>& f) {
        f.Field("maxDegrees", &CameraShake::maxDegrees).Field("duration", &CameraShake::duration);
    }

    // Starts a shake of `strength` (0…1); a stronger kick replaces a weaker running one.
    void Kick(float strength);
    bool Shaking() const { return _left > 0; }
    // The shake on the main camera, or null.
    static CameraShake* OfMainCamera(engine::Runtime& runtime);

    void OnEnabled() override;
    void OnDisabled() override;
    void LateUpdate() override;

private:
    void TakeOff();

    float _strength = 0;
    float _left = 0;
    float _time = 0;
    bool _applied = false;
    engine::Quat _rest;
    rx::SubscriptionBag _endOfFrame;
};

}  // namespace Orvel::Wobblecrash::Components
