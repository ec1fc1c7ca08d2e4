// Contact events: the shape pairs touching after a step, turned into enter, stay and exit events with
// their contact points.
#include "engine/physics/internal/WorldState.h"

#include <algorithm>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/RadixSort.h"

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

// Bullet's narrow phase skips a pair of two bodies that are not active, so a pair of two bodies asleep when
// the step began keeps its manifold as it was; an island woken later in the step (by the solver's island
// pass) has not been looked at again either. The test is therefore the same whether it is made in the step
// (CollectTouchingPairs) or after it (BuildEvents), which is what keeps the two in agreement.
bool PhysicsWorld::Impl::Resting(const BodyRecord& b) const {
    return b.restingAtStart && !b.reportStay;
}

bool PhysicsWorld::Impl::Unchanged(const TouchingPair& t) const {
    if (t.trigger)
        return false;
    const PairNames& n = pairNames[t.names];
    const auto resting = [&](BodyId id, ShapeId shape) {
        const BodyRecord& b = bodies[id.index];
        const ShapeRecord& s = shapes[shape.index];
        return b.alive && b.generation == id.generation && Resting(b) && s.alive &&
               s.generation == shape.generation && s.enabled;
    };
    return resting(n.bodyA, n.idA) && resting(n.bodyB, n.idB);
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
    touchingRead = true;
    const bool carry = settings.readOnlyChangedPairs;
    const auto restingObject = [&](const btCollisionObject* o) {
        if (o->getUserIndex2() != kNoTrigger || o->getUserIndex() < 0)
            return false;
        return Resting(bodies[static_cast<std::size_t>(o->getUserIndex())]);
    };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        // The manifolds lie wherever Bullet's pool put them and the larger ones may have left the cache
        // during the narrow phase: asking for a later one's bodies and point count now lets the misses
        // overlap instead of queueing.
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
    RadixSortByKeys(
        touching, touchingScratch, [](const ManifoldKey& k) { return k.keyA; },
        [](const ManifoldKey& k) { return k.keyB; });
    // Two manifolds for one shape pair (rare, e.g. right after a rebuild) count as one touch.
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const ManifoldKey& x, const ManifoldKey& y) { return x.SameKey(y); }),
                   touching.end());
}

TouchingPair PhysicsWorld::Impl::MakePair(const ManifoldKey& k) {
    const ShapeRecord& ra = shapes[k.shapeA];
    const ShapeRecord& rb = shapes[k.shapeB];
    TouchingPair t;
    t.keyA = k.keyA;
    t.keyB = k.keyB;
    t.trigger = ra.trigger || rb.trigger;
    t.reportStay = bodies[ra.body].reportStay || bodies[rb.body].reportStay;
    if (freePairNames.empty()) {
        t.names = static_cast<std::uint32_t>(pairNames.size());
        pairNames.emplace_back();
    } else {
        t.names = freePairNames.back();
        freePairNames.pop_back();
    }
    PairNames& n = pairNames[t.names];
    n.idA = ShapeIdOf(k.shapeA);
    n.idB = ShapeIdOf(k.shapeB);
    n.bodyA = IdOf(ra.body);
    n.bodyB = IdOf(rb.body);
    n.tagA = ra.tag;
    n.tagB = rb.tag;
    return t;
}

// Tags and stay reporting are copied into the kept records; after a change they are read again (a pair whose
// shape died since keeps what it had: it can only end, and its exit names the shape as it was).
void PhysicsWorld::Impl::RefreshPairRecords() {
    pairsStale = false;
    for (TouchingPair& t : previousPairs) {
        PairNames& n = pairNames[t.names];
        const ShapeRecord& ra = shapes[n.idA.index];
        const ShapeRecord& rb = shapes[n.idB.index];
        if (!ra.alive || ra.generation != n.idA.generation || !rb.alive || rb.generation != n.idB.generation)
            continue;
        n.tagA = ra.tag;
        n.tagB = rb.tag;
        t.reportStay = bodies[ra.body].reportStay || bodies[rb.body].reportStay;
    }
}

Vec3 PhysicsWorld::Impl::VelocityAtStepStart(BodyId id) const {
    const BodyRecord& b = bodies[id.index];
    if (!b.alive || b.generation != id.generation)
        return {};
    return FromBt(stepStart[id.index].velocity);
}

void PhysicsWorld::Impl::Emit(PhysicsEventKind kind, const TouchingPair& t, const ManifoldKey* contactsOf) {
    const PairNames& n = pairNames[t.names];
    for (int side = 0; side < 2; ++side) {
        const bool selfIsA = side == 0;
        PhysicsEvent e;
        e.kind = kind;
        e.self = selfIsA ? n.idA : n.idB;
        e.other = selfIsA ? n.idB : n.idA;
        e.selfBody = selfIsA ? n.bodyA : n.bodyB;
        e.otherBody = selfIsA ? n.bodyB : n.bodyA;
        e.selfTag = selfIsA ? n.tagA : n.tagB;
        e.otherTag = selfIsA ? n.tagB : n.tagA;
        e.relativeVelocity = VelocityAtStepStart(e.selfBody) - VelocityAtStepStart(e.otherBody);
        if (contactsOf) {
            e.firstContact = static_cast<std::uint32_t>(contacts.size());
            AppendContacts(*contactsOf->manifold, selfIsA == contactsOf->aIsBody0);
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
    if (!touchingRead)
        CollectTouchingPairs();
    touchingRead = false;
    currentPairs.clear();
    const bool carry = settings.readOnlyChangedPairs;
    auto prev = previousPairs.begin();
    auto cur = touching.begin();
    while (prev != previousPairs.end() || cur != touching.end()) {
        if (cur == touching.end() || (prev != previousPairs.end() && cur->After(*prev))) {
            // Not read this step: carried when both sides rest (no trigger, no stay reporting), else ended.
            if (carry && Unchanged(*prev)) {
                currentPairs.push_back(*prev);
            } else {
                Emit(prev->trigger ? PhysicsEventKind::TriggerExit : PhysicsEventKind::CollisionExit, *prev,
                     nullptr);
                ReleasePair(*prev);
            }
            ++prev;
        } else if (prev == previousPairs.end() || cur->Before(*prev)) {
            currentPairs.push_back(MakePair(*cur));
            const TouchingPair& t = currentPairs.back();
            Emit(t.trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionEnter, t,
                 t.trigger ? nullptr : &*cur);
            ++cur;
        } else {
            currentPairs.push_back(*prev);
            const TouchingPair& t = currentPairs.back();
            if (t.trigger)
                Emit(PhysicsEventKind::TriggerStay, t, nullptr);
            else if (t.reportStay)
                Emit(PhysicsEventKind::CollisionStay, t, &*cur);
            ++prev;
            ++cur;
        }
    }
    std::swap(previousPairs, currentPairs);
}

}  // namespace engine
