#pragma once
// What the damage colliders and the press see of a ball or a ragdoll: its damage value and operation, its
// own scene object and transform, and two time stamps the trigger colliders keep per victim.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

class IDamageable {
    ENGINE_ROOT_INTERFACE(IDamageable)

public:
    virtual ~IDamageable() = default;
    virtual float Damage() const = 0;
    virtual void ApplyDamage(int damage) = 0;
    virtual engine::SceneObject& ThisSceneObject() = 0;
    virtual engine::Transform& ThisTransform() = 0;
    virtual float LastDecalSpawnTime() const = 0;
    virtual void SetLastDecalSpawnTime(float time) = 0;
    virtual float LastEmojiSpawnTime() const = 0;
    virtual void SetLastEmojiSpawnTime(float time) = 0;
};
