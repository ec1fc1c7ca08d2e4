// Contact events: the shape pairs touching after a step, turned into enter, stay and exit events with
// their contact points.
#include "engine/physics/internal/WorldState.h"

#include <algorithm>

#include "engine/physics/internal/BulletConvert.h"

namespace engine {

using namespace physics_internal;

// Events are built once per step from the dispatcher's manifolds: the step's touching shape pairs, sorted
// by creation order, are merged with the previous step's, so every enter, stay and exit comes out in the
// same order on every run.

// Shape slot touched on `object` by a contact whose child index is `index`.
std::uint32_t PhysicsWorld::Impl::ResolveShape(const btCollisionObject* object, int index) const {
    const int trigger = object->getUserIndex2();
    if (trigger != kNoTrigger)
        return static_cast<std::uint32_t>(trigger);
    const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
    if (b.childShapes.empty())
        return PhysicsId<void>::kNone;
    if (b.compound)
        return index >= 0 && static_cast<std::size_t>(index) < b.childShapes.size()
                   ? b.childShapes[static_cast<std::size_t>(index)]
                   : PhysicsId<void>::kNone;
    return b.childShapes[0];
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

// Bullet leaves the manifolds of a sleeping island as they were; with readOnlyChangedPairs those pairs are
// taken over from the latest step (already sorted) and only the rest is read, sorted and merged in. A
// manifold is skipped exactly when its pair is carried: both bodies Resting.
void PhysicsWorld::Impl::CollectTouchingPairs() {
    currentPairs.clear();
    carriedPairs.clear();
    const bool carry = settings.readOnlyChangedPairs;
    if (carry)
        for (TouchingPair t : previousPairs) {
            if (!Unchanged(t))
                continue;
            t.tagA = shapes[t.shapeA].tag;  // tags may change while a body sleeps
            t.tagB = shapes[t.shapeB].tag;
            t.reportStay = false;
            carriedPairs.push_back(t);
        }
    const auto restingObject = [&](const btCollisionObject* o) {
        if (o->getUserIndex2() != kNoTrigger || o->getUserIndex() < 0)
            return false;
        return Resting(bodies[static_cast<std::size_t>(o->getUserIndex())]);
    };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0)
            continue;
        if (carry && restingObject(m->getBody0()) && restingObject(m->getBody1()))
            continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        const std::uint32_t s0 = ResolveShape(m->getBody0(), p.m_index0);
        const std::uint32_t s1 = ResolveShape(m->getBody1(), p.m_index1);
        if (s0 == PhysicsId<void>::kNone || s1 == PhysicsId<void>::kNone)
            continue;
        const ShapeRecord& r0 = shapes[s0];
        const ShapeRecord& r1 = shapes[s1];
        const bool zeroFirst = r0.serial < r1.serial;
        const std::uint32_t a = zeroFirst ? s0 : s1, b = zeroFirst ? s1 : s0;
        const ShapeRecord& ra = shapes[a];
        const ShapeRecord& rb = shapes[b];
        TouchingPair t;
        t.keyA = ra.serial;
        t.keyB = rb.serial;
        t.shapeA = a;
        t.shapeB = b;
        t.idA = ShapeIdOf(a);
        t.idB = ShapeIdOf(b);
        t.bodyA = IdOf(ra.body);
        t.bodyB = IdOf(rb.body);
        t.tagA = ra.tag;
        t.tagB = rb.tag;
        t.trigger = ra.trigger || rb.trigger;
        t.reportStay = bodies[ra.body].reportStay || bodies[rb.body].reportStay;
        t.manifold = m;
        t.aIsBody0 = zeroFirst;
        currentPairs.push_back(t);
    }
    std::sort(currentPairs.begin(), currentPairs.end());
    // Two manifolds for one shape pair (rare, e.g. right after a rebuild) count as one touch.
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                   [](const TouchingPair& x, const TouchingPair& y) { return x.SameKey(y); }),
                       currentPairs.end());
    if (!carriedPairs.empty()) {
        const std::size_t read = currentPairs.size();
        currentPairs.insert(currentPairs.end(), carriedPairs.begin(), carriedPairs.end());
        std::inplace_merge(currentPairs.begin(), currentPairs.begin() + static_cast<std::ptrdiff_t>(read),
                           currentPairs.end());
    }
}

Vec3 PhysicsWorld::Impl::VelocityAtStepStart(BodyId id) const {
    const BodyRecord& b = bodies[id.index];
    if (!b.alive || b.generation != id.generation)
        return {};
    return FromBt(b.previousVelocity);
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
    CollectTouchingPairs();
    auto prev = previousPairs.begin();
    auto cur = currentPairs.begin();
    while (prev != previousPairs.end() || cur != currentPairs.end()) {
        if (cur == currentPairs.end() || (prev != previousPairs.end() && *prev < *cur)) {
            Emit(prev->trigger ? PhysicsEventKind::TriggerExit : PhysicsEventKind::CollisionExit, *prev,
                 false);
            ++prev;
        } else if (prev == previousPairs.end() || *cur < *prev) {
            Emit(cur->trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionEnter, *cur,
                 !cur->trigger);
            ++cur;
        } else {
            if (cur->trigger)
                Emit(PhysicsEventKind::TriggerStay, *cur, false);
            else if (cur->reportStay)
                Emit(PhysicsEventKind::CollisionStay, *cur, true);
            ++prev;
            ++cur;
        }
    }
    for (auto& t : currentPairs)
        t.manifold = nullptr;
    std::swap(previousPairs, currentPairs);
}

}  // namespace engine
