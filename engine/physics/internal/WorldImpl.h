#pragma once
// The records behind PhysicsWorld handles. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ContactCallbacks.h"

namespace engine::physics_internal {

// Kinematic bodies read their target pose from here at the start of each step; Bullet derives their
// velocity from the motion, which is what lets a moved platform push balls.
struct KinematicMotionState final : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

// A body's Bullet rigid body, held in its record. The records sit side by side (RecordStore), so the bodies
// that Bullet's collision and island passes walk every step lie near each other in memory, as they do when
// an application allocates them one after another; a heap block per body put them among the scene's other
// allocations, and those passes took up to twice as long, waiting for memory.
class InlineRigidBody {
public:
    InlineRigidBody() = default;
    InlineRigidBody(const InlineRigidBody&) = delete;
    InlineRigidBody& operator=(const InlineRigidBody&) = delete;

    void emplace(const btRigidBody::btRigidBodyConstructionInfo& info) {
        _body.reset();
        _body.emplace(info);
    }
    void reset() { _body.reset(); }
    btRigidBody* get() { return _body ? &*_body : nullptr; }
    const btRigidBody* get() const { return _body ? &*_body : nullptr; }
    btRigidBody* operator->() { return &*_body; }
    const btRigidBody* operator->() const { return &*_body; }
    btRigidBody& operator*() { return *_body; }
    const btRigidBody& operator*() const { return *_body; }
    explicit operator bool() const { return _body.has_value(); }

private:
    std::optional<btRigidBody> _body;
};

struct ShapeRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint64_t serial = 0;  // creation order, the key of deterministic event order
    std::uint64_t tag = 0;
    std::uint32_t body = 0;
    std::string name;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    btTransform local = btTransform::getIdentity();
    std::unique_ptr<btCollisionShape> shape;
    ShapeUserData data;  // address-stable: records never move (RecordStore)
    // Triggers are separate collision objects that follow their body, so one body can mix solid parts
    // and trigger parts (Bullet's no-response flag is per object, not per child).
    std::unique_ptr<btCollisionObject> triggerObject;
    bool triggerInWorld = false;
};

// The fields read for every body every step (the handle check, the motion type, membership) come first and
// the rigid body right after them, on one cache line with the head of the rigid body, whose pose Bullet has
// just written: the per-step passes over the bodies find the record in the cache. A record spans an odd
// number of cache lines (the padding at the end): at a power-of-two stride (it was 1,024 bytes) each field
// of every record falls into the same 4 of the L1 cache's 64 sets, and Bullet's passes over the bodies
// evicted their own lines there.
struct alignas(64) BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    bool kinematic = false;
    bool enabled = true;
    bool inWorld = false;
    BodyType type = BodyType::Dynamic;
    InlineRigidBody rb;
    bool restingAtStart = false;  // asleep or static when the latest step began, and not re-added since
    bool useGravity = true;
    bool detectCollisions = true;
    bool continuous = false;
    bool reportStay = false;
    std::uint8_t locks = 0;
    std::uint64_t serial = 0;
    std::uint64_t tag = 0;
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.f;
    std::unique_ptr<KinematicMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ShapeId> shapes;             // every shape, in creation order
    std::vector<std::uint32_t> childShapes;  // collision child index -> shape slot
    std::vector<std::uint32_t> joints;       // joint slots touching this body
    // Where the body was when it last moved on (restDistance, restAngle) and for how long it has stayed
    // there.
    btTransform restAnchor = btTransform::getIdentity();
    float restClock = 0.f;
    std::uint32_t figure = 0;  // 1 + the lowest body slot of its chain of joints, 0 for a body without joints
    std::uint32_t group = 0;   // union of its solid shapes' layer bits
    std::uint32_t mask = 0;    // union of their collide masks
    std::byte oddLineCount[64];
};
static_assert(sizeof(BodyRecord) % 128 == 64, "a body record should span an odd number of cache lines");

enum class JointKind { Hinge, ConeTwist };

struct JointRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    JointKind kind = JointKind::Hinge;
    std::uint32_t bodyA = 0;
    std::uint32_t bodyB = PhysicsId<void>::kNone;  // none = world
    bool collideConnected = false;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;
    HingeSpring spring;
    bool useSpring = false;
    HingeLimits limits;
    bool useLimits = false;
};

// What the events of a touching shape pair name (a is the shape created first), kept in a slot of its own
// from the step the pair starts touching until its exit.
struct PairNames {
    ShapeId idA, idB;
    BodyId bodyA, bodyB;
    std::uint64_t tagA = 0, tagB = 0;
};

// A shape pair touching after a step, as the step-to-step merge keeps it. Every step copies the pairs that
// go on touching, so the record holds only the sort key, the flags the merge reads and the slot of its
// names (24 bytes).
struct TouchingPair {
    std::uint64_t keyA = 0, keyB = 0;
    std::uint32_t names = 0;  // PairNames slot
    bool trigger = false;
    bool reportStay = false;

    bool operator<(const TouchingPair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    bool SameKey(const TouchingPair& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

// A manifold read in a step: just what sorting and matching need. A pair's names are only looked up when it
// starts touching; a pair that goes on touching keeps its record from the step before.
struct ManifoldKey {
    std::uint64_t keyA = 0, keyB = 0;
    std::uint32_t shapeA = 0, shapeB = 0;
    const btPersistentManifold* manifold = nullptr;
    bool aIsBody0 = true;

    bool SameKey(const ManifoldKey& o) const { return keyA == o.keyA && keyB == o.keyB; }
    bool Before(const TouchingPair& t) const { return keyA != t.keyA ? keyA < t.keyA : keyB < t.keyB; }
    bool After(const TouchingPair& t) const { return keyA != t.keyA ? keyA > t.keyA : keyB > t.keyB; }
};

// Per body slot, a moving body's pose and velocity when the latest step began (interpolation, the relative
// velocity of contacts). Written for every moving body before every step, so they sit in one array of their
// own rather than in the body records: the pass writes a few cache lines per ten bodies instead of two per
// body.
struct StepStart {
    btTransform pose = btTransform::getIdentity();
    btVector3 velocity{0, 0, 0};
};

// Per body slot, what the broad-phase filter needs without touching the body's record: the figure label
// (see BodyRecord::figure) and whether the body is dynamic.
inline constexpr std::uint32_t kFilterDynamic = 1u << 31;

}  // namespace engine::physics_internal
