/*
 * Gives Bullet's narrow phase the per-shape rules it lacks: contact points take friction and
 * bounciness from the two touching shapes, and child shape pairs are dropped when their layers do
 * not match. Both functions work from the user data behind each shape's user pointer.
 */
#include "engine/physics/internal/ContactCallbacks.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine::physics_internal {
namespace {

const ShapeUserData* DataOf(const btCollisionShape* shape) {
    return shape ? static_cast<const ShapeUserData*>(shape->getUserPointer()) : nullptr;
}

// Combined friction and bounciness of the two touching shapes (compound children arrive as themselves).
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                    const btCollisionObjectWrapper* b, int, int) {
    const ShapeUserData* sa = DataOf(a->getCollisionShape());
    const ShapeUserData* sb = DataOf(b->getCollisionShape());
    // Without data on both sides the point keeps the values Bullet has already combined.
    if (!sa || !sb)
        return false;
    point.m_combinedFriction = CombineMaterialValue(sa->material.friction, sa->material.frictionCombine,
                                                    sb->material.friction, sb->material.frictionCombine);
    point.m_combinedRestitution = CombineMaterialValue(sa->material.bounciness, sa->material.bounceCombine,
                                                       sb->material.bounciness, sb->material.bounceCombine);
    return true;
}

// Per-child layer filter inside compounds: the broad phase only sees a body's union of layers.
bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const ShapeUserData* sa = DataOf(a);
    const ShapeUserData* sb = DataOf(b);
    // A shape without data cannot be filtered, so the pair is let through.
    if (!sa || !sb)
        return true;
    // Both sides must accept each other: with bit 2 and mask 4 against bit 4 and mask 1, the
    // second test passes but 2 & 1 is 0, so the pair is dropped.
    return (sa->layerBit & sb->collideMask) != 0 && (sb->layerBit & sa->collideMask) != 0;
}

}  // namespace

void InstallContactCallbacks() {
    // Bullet calls this one only if at least one of the two objects carries
    // CF_CUSTOM_MATERIAL_CALLBACK.
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

}  // namespace engine::physics_internal
