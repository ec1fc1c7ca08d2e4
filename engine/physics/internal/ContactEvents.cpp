// Contact events: the shape pairs touching after a step, turned into enter, stay and exit events with
// their contact points.
#include "engine/physics/internal/WorldState.h"

#include <algorithm>

#include "engine/physics/internal/BulletConvert.h"

namespace engine {

using namespace physics_internal;

// Events are built once per step from the dispatcher's manifolds: the step's touching shape pairs, sorted
// by creation order, are merged with the previous step's, so every enter, stay and exit comes out in the
// same order on every run. Reading a manifold costs only its two collision objects (the body slot, the
// trigger slot and the sole solid shape sit in their user indices) and the small serial array; the full
// record of a pair is built once, when it starts touching, and kept while it goes on.

// Shape slot touched on `object` by a contact whose child index is `index`.
std::uint32_t PhysicsWorld::Impl::ResolveShape(const btCollisionObject* object, int index) const {
    const int trigger = object->getUserIndex2();
    if (trigger != kNoTrigger)
        return static_cast<std::uint32_t>(trigger);
    const int sole = object->getUserIndex3();
    if (sole >= 0)
        return static_cast<std::uint32_t>(sole);
    const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
    if (!b.compound || b.childShapes.empty())
        return PhysicsId<void>::kNone;
    return index >= 0 && static_cast<std::size_t>(index) < b.childShapes.size()
               ? b.childShapes[static_cast<std::size_t>(index)]
               : PhysicsId<void>::kNone;
}

bool PhysicsWorld::Impl::Resting(const BodyRecord& b) const {
    return b.restingAtStart && !b.reportStay && !b.rb->isActive();
}

bool PhysicsWorld::Impl::Unchanged(const TouchingPair& t) const {
    if (t.trigger)
        return false;
    const auto resting = [&](BodyId id, ShapeId shape) {
        const BodyRecord& b = bodies[id.index];
        const ShapeRecord& s = shapes[shape.index];
        return b.alive && b.generation == id.generation && Resting(b) && s.alive &&
               s.generation == shape.generation && s.enabled;
    };
    return resting(t.bodyA, t.idA) && resting(t.bodyB, t.idB);
}

namespace {

constexpr int kManifoldLookahead = 8;

// A manifold's body pointers and point count follow its four contact points at the end of the object (48
// bytes, which may straddle two cache lines).
void PrefetchManifoldTail(const btPersistentManifold* m) {
    const char* end = reinterpret_cast<const char*>(m) + sizeof(btPersistentManifold);
    __builtin_prefetch(end - 48);
    __builtin_prefetch(end - 1);
}

}  // namespace

// Bullet leaves the manifolds of a sleeping island as they were; with readOnlyChangedPairs a manifold of two
// Resting bodies is not read at all, and BuildEvents carries its pair over from the latest step.
void PhysicsWorld::Impl::CollectTouchingPairs() {
    touching.clear();
    const bool carry = settings.readOnlyChangedPairs;
    const auto restingObject = [&](const btCollisionObject* o) {
        if (o->getUserIndex2() != kNoTrigger || o->getUserIndex() < 0)
            return false;
        return Resting(bodies[static_cast<std::size_t>(o->getUserIndex())]);
    };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        // The manifolds lie wherever Bullet's pool put them and the step has pushed them out of the cache:
        // asking for a later one's bodies and point count now lets the misses overlap instead of queueing.
        if (i + kManifoldLookahead < count)
            PrefetchManifoldTail(dispatcher.getManifoldByIndexInternal(i + kManifoldLookahead));
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (carry && restingObject(o0) && restingObject(o1))
            continue;
        const bool sole0 = o0->getUserIndex2() != kNoTrigger || o0->getUserIndex3() >= 0;
        const bool sole1 = o1->getUserIndex2() != kNoTrigger || o1->getUserIndex3() >= 0;
        const btManifoldPoint* p = sole0 && sole1 ? nullptr : &m->getContactPoint(0);
        const std::uint32_t s0 = ResolveShape(o0, p ? p->m_index0 : -1);
        const std::uint32_t s1 = ResolveShape(o1, p ? p->m_index1 : -1);
        if (s0 == PhysicsId<void>::kNone || s1 == PhysicsId<void>::kNone)
            continue;
        const std::uint64_t k0 = shapeSerials[s0], k1 = shapeSerials[s1];
        const bool zeroFirst = k0 < k1;
        ManifoldKey k;
        k.keyA = zeroFirst ? k0 : k1;
        k.keyB = zeroFirst ? k1 : k0;
        k.shapeA = zeroFirst ? s0 : s1;
        k.shapeB = zeroFirst ? s1 : s0;
        k.manifold = m;
        k.aIsBody0 = zeroFirst;
        touching.push_back(k);
    }
    std::sort(touching.begin(), touching.end());
    // Two manifolds for one shape pair (rare, e.g. right after a rebuild) count as one touch.
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const ManifoldKey& x, const ManifoldKey& y) { return x.SameKey(y); }),
                   touching.end());
}

TouchingPair PhysicsWorld::Impl::MakePair(const ManifoldKey& k) const {
    const ShapeRecord& ra = shapes[k.shapeA];
    const ShapeRecord& rb = shapes[k.shapeB];
    TouchingPair t;
    t.keyA = k.keyA;
    t.keyB = k.keyB;
    t.idA = ShapeIdOf(k.shapeA);
    t.idB = ShapeIdOf(k.shapeB);
    t.bodyA = IdOf(ra.body);
    t.bodyB = IdOf(rb.body);
    t.tagA = ra.tag;
    t.tagB = rb.tag;
    t.trigger = ra.trigger || rb.trigger;
    t.reportStay = bodies[ra.body].reportStay || bodies[rb.body].reportStay;
    t.manifold = k.manifold;
    t.aIsBody0 = k.aIsBody0;
    return t;
}

// Tags and stay reporting are copied into the kept records; after a change they are read again (a pair whose
// shape died since keeps what it had: it can only end, and its exit names the shape as it was).
void PhysicsWorld::Impl::RefreshPairRecords() {
    pairsStale = false;
    for (TouchingPair& t : previousPairs) {
        const ShapeRecord& ra = shapes[t.idA.index];
        const ShapeRecord& rb = shapes[t.idB.index];
        if (!ra.alive || ra.generation != t.idA.generation || !rb.alive || rb.generation != t.idB.generation)
            continue;
        t.tagA = ra.tag;
        t.tagB = rb.tag;
        t.reportStay = bodies[ra.body].reportStay || bodies[rb.body].reportStay;
    }
}

Vec3 PhysicsWorld::Impl::VelocityAtStepStart(BodyId id) const {
    const BodyRecord& b = bodies[id.index];
    if (!b.alive || b.generation != id.generation)
        return {};
    return FromBt(stepStart[id.index].velocity);
}

void PhysicsWorld::Impl::Emit(PhysicsEventKind kind, const TouchingPair& t, bool withContacts) {
    for (int side = 0; side < 2; ++side) {
        const bool selfIsA = side == 0;
        PhysicsEvent e;
        e.kind = kind;
        e.self = selfIsA ? t.idA : t.idB;
        e.other = selfIsA ? t.idB : t.idA;
        e.selfBody = selfIsA ? t.bodyA : t.bodyB;
        e.otherBody = selfIsA ? t.bodyB : t.bodyA;
        e.selfTag = selfIsA ? t.tagA : t.tagB;
        e.otherTag = selfIsA ? t.tagB : t.tagA;
        e.relativeVelocity = VelocityAtStepStart(e.selfBody) - VelocityAtStepStart(e.otherBody);
        if (withContacts && t.manifold) {
            e.firstContact = static_cast<std::uint32_t>(contacts.size());
            AppendContacts(*t.manifold, selfIsA == t.aIsBody0);
            e.contactCount = static_cast<std::uint32_t>(contacts.size()) - e.firstContact;
        }
        events.push_back(e);
    }
}

// The manifold's points, deepest first; normals point towards self.
void PhysicsWorld::Impl::AppendContacts(const btPersistentManifold& m, bool selfIsBody0) {
    const std::size_t start = contacts.size();
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        // Bullet's normal points from body 1 towards body 0.
        const btVector3 n = selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        const btVector3& onOther = selfIsBody0 ? p.m_positionWorldOnB : p.m_positionWorldOnA;
        contacts.push_back({FromBt(onOther), FromBt(n), p.getDistance()});
    }
    // A manifold holds at most four points: an insertion sort keeps equal depths in Bullet's order
    // without the buffer std::stable_sort would allocate on every contact of every step.
    for (std::size_t i = start + 1; i < contacts.size(); ++i) {
        for (std::size_t j = i; j > start && contacts[j].separation < contacts[j - 1].separation; --j)
            std::swap(contacts[j], contacts[j - 1]);
    }
}

void PhysicsWorld::Impl::BuildEvents() {
    events.clear();
    contacts.clear();
    if (pairsStale)
        RefreshPairRecords();
    CollectTouchingPairs();
    currentPairs.clear();
    const bool carry = settings.readOnlyChangedPairs;
    auto prev = previousPairs.begin();
    auto cur = touching.begin();
    while (prev != previousPairs.end() || cur != touching.end()) {
        if (cur == touching.end() || (prev != previousPairs.end() && cur->After(*prev))) {
            // Not read this step: carried when both sides rest (no trigger, no stay reporting), else ended.
            if (carry && Unchanged(*prev)) {
                currentPairs.push_back(*prev);
                currentPairs.back().manifold = nullptr;
            } else {
                Emit(prev->trigger ? PhysicsEventKind::TriggerExit : PhysicsEventKind::CollisionExit, *prev,
                     false);
            }
            ++prev;
        } else if (prev == previousPairs.end() || cur->Before(*prev)) {
            currentPairs.push_back(MakePair(*cur));
            const TouchingPair& t = currentPairs.back();
            Emit(t.trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionEnter, t,
                 !t.trigger);
            ++cur;
        } else {
            currentPairs.push_back(*prev);
            TouchingPair& t = currentPairs.back();
            t.manifold = cur->manifold;
            t.aIsBody0 = cur->aIsBody0;
            if (t.trigger)
                Emit(PhysicsEventKind::TriggerStay, t, false);
            else if (t.reportStay)
                Emit(PhysicsEventKind::CollisionStay, t, true);
            ++prev;
            ++cur;
        }
    }
    for (auto& t : currentPairs)
        t.manifold = nullptr;
    std::swap(previousPairs, currentPairs);
}

}  // namespace engine
