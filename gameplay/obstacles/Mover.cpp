/*
 * Moves obstacles with the physics step. In Mover, Out and Back start each other from their
 * completion callbacks, so the shuttle runs until an object it needs is missing. Rotator keeps no
 * state of its own and turns its transform a little further on each FixedUpdate.
 */
#include "gameplay/obstacles/Mover.h"

#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/FieldTable.h"

void Mover::DescribeFields(engine::FieldTable<Mover>& f) {
    f.Field("moveGO", &Mover::moveGO)
        .Field("dest", &Mover::dest)
        .Field("time1", &Mover::time1)
        .Field("time2", &Mover::time2)
        .Field("easeType", &Mover::easeType);
}

void Mover::Start() {
    // Taken once, and from this component's object rather than moveGO, so each return leg ends at
    // the same point.
    origPos = GetTransform().Position();
    Out();
}

void Mover::Out() {
    engine::SceneObject* object = moveGO.Get();
    engine::Transform* far = dest.Get();
    if (!object || !far)
        return;
    engine::Tween::Move(object->GetTransform(), far->Position(), time1)
        .SetEase(easeType)
        .SetPhysicsStep()
        .OnComplete([self = engine::Handle<Mover>(this)] {
            // The mover may be gone when the leg ends; the handle then gives null and the cycle
            // stops.
            if (Mover* m = self.Get())
                m->Back();
        });
}

void Mover::Back() {
    engine::SceneObject* object = moveGO.Get();
    if (!object)
        return;
    engine::Tween::Move(object->GetTransform(), origPos, time2)
        .SetEase(easeType)
        .SetPhysicsStep()
        .OnComplete([self = engine::Handle<Mover>(this)] {
            if (Mover* m = self.Get())
                m->Out();
        });
}

void Rotator::DescribeFields(engine::FieldTable<Rotator>& f) {
    f.Field("rotationSpeed", &Rotator::rotationSpeed);
}

void Rotator::FixedUpdate() {
    engine::Transform& t = GetTransform();
    const auto dt = static_cast<float>(GetRuntime().Time().DeltaTime());
    // Multiplying on the right turns about the local axes. At 90 degrees per second, a step of
    // 0.02 s adds 1.8 degrees.
    t.SetLocalRotation(t.LocalRotation() * engine::Quat::Euler(rotationSpeed * dt));
}
