#pragma once
// Shuttles `moveGO` between `dest` (the far point, read at the start of every outward leg) and the mover's
// own position at start, out in `time1` and back in `time2` with one easing, for ever. The legs run in the
// physics step, so a kinematic body on `moveGO` pushes what it meets at the leg's speed.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldTable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class Mover final : public engine::Component {
    ENGINE_TYPE(Mover, engine::Component)

public:
    engine::Handle<engine::SceneObject> moveGO;
    engine::Handle<engine::Transform> dest;
    float time1 = 2;
    float time2 = 2;
    engine::Ease easeType = engine::Ease::Linear;

    static void DescribeFields(engine::FieldTable<Mover>& f);

    engine::Vec3 origPos;

    void Start() override;

private:
    void Out();
    void Back();
};

// Spins its own object by `rotationSpeed` (degrees per second about its local x, y and z) every physics
// step; a kinematic body on it turns with it and sweeps what it meets.
class Rotator final : public engine::Component {
    ENGINE_TYPE(Rotator, engine::Component)

public:
    engine::Vec3 rotationSpeed;

    static void DescribeFields(engine::FieldTable<Rotator>& f);

    void FixedUpdate() override;
};
