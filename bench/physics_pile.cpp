// A pile of ragdolls and bouncing balls in the walled arena, stepped at 50 Hz.
//   PileRawBullet/N/M     built directly in Bullet: the floor of what the simulation costs
//   PileThroughWorld/N/M  the same scene through engine::PhysicsWorld (events, materials, filtering on)
//   PileThroughEngine/N/M the same scene as scene objects with rigid-body, collider and joint components,
//                         stepped by the headless runtime's frame loop (one 0.02 s fixed step per frame)
//   PileProduction/N/M    PileThroughEngine with the world's production settings (kProduction): figures at
//                         rest sleep (Bullet's speed rule and the world's rest rule), a figure's bones do not
//                         collide, resting pairs are carried unread
// Every run is 1,500 steps from the drop: 30 s of play, what a level lasts (20 to 50 s). The first 500
// steps are the fall and the settling of the heap, where nothing sleeps; a heap at rest is what the rest of
// a level mostly is, and the only place sleeping can pay, so a run that stops at 500 steps measures the
// production settings where they cannot work. Every variant runs the same steps, so the ratios stay like
// for like; the counter `drop_us` is the time per step of the first 500 steps alone, for the figure without
// the time at rest.
// Each variant runs kRepetitions times (a fresh pile each time) with the runs of all variants shuffled
// together, and the median is reported, so machine drift spreads over every side instead of landing on the
// last one. Counters, read with the clock stopped: `contacts`, the touching body pairs per step (one per
// pair on every side, so equal counts show the sides did the same work); `asleep`, the share of body-steps
// asleep; `steps` on the engine sides, the physics steps the world took (one per timed frame).
// The sides are built to do the same physics: same bodies, shapes, masses, friction and bounciness, solver
// (sequential impulse, order randomisation off, default iterations), damping (none), sleep thresholds
// (Bullet's defaults), CCD for the balls, broad phase and contact thresholds (Bullet's defaults);
// `--compare` checks it.
// The scene is described once (PileLayout) and each builder turns it into bodies, so a further builder
// (the scene-object / component path) only needs a Build function and a BENCHMARK line.
// `physics_pile --stability` runs 20 ragdolls and 50 balls for 10,000 steps and checks every body stays
// finite and inside the arena, through the world and through the engine. `physics_pile --compare` checks that
// the world moves every body exactly as raw Bullet and that the engine sees the same touching pairs in every
// step; `physics_pile --census` shows, every 100 steps of the 100/100 production pile, what is awake and what
// is slow enough for Bullet's own rule. `physics_pile --paired` times raw Bullet, the world and the engine
// in alternating blocks in one process (see RunPaired), for the overhead ratios on a machine whose speed
// drifts; sizes may follow (`--paired 30/50`).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/GameClock.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kGravity = -30.f;
constexpr float kBallRadius = 0.8f;
constexpr int kStepsPerRun = 1500;  // 30 s of play
constexpr int kDropSteps = 500;     // the drop: falling and settling
constexpr int kRepetitions = 7;

struct BoxPart {
    Vec3 center, size;
};
struct BonePart {
    Vec3 center;  // relative to the ragdoll's feet
    float radius, height;
};
struct JointPart {
    int parent, child;
    Vec3 anchor;  // relative to the ragdoll's feet
    float swing, twist;
};

// Arena: floor, side walls at x = +-31, panes at z = +-4.
const BoxPart kArena[] = {
    {{0, -0.5f, 0}, {64, 1, 10}},   {{-31.5f, 75, 0}, {1, 150, 10}}, {{31.5f, 75, 0}, {1, 150, 10}},
    {{0, 75, -4.5f}, {64, 150, 1}}, {{0, 75, 4.5f}, {64, 150, 1}},
};

// Hips, chest, head, then left/right upper and lower legs and arms: about 8 units tall.
const BonePart kBones[] = {
    {{0, 4.4f, 0}, 0.5f, 1.2f},     {{0, 5.8f, 0}, 0.6f, 1.6f},      {{0, 7.3f, 0}, 0.45f, 0.9f},
    {{-0.4f, 3.1f, 0}, 0.3f, 1.6f}, {{-0.4f, 1.3f, 0}, 0.28f, 1.8f}, {{0.4f, 3.1f, 0}, 0.3f, 1.6f},
    {{0.4f, 1.3f, 0}, 0.28f, 1.8f}, {{-1.f, 5.7f, 0}, 0.25f, 1.4f},  {{-1.f, 4.3f, 0}, 0.22f, 1.4f},
    {{1.f, 5.7f, 0}, 0.25f, 1.4f},  {{1.f, 4.3f, 0}, 0.22f, 1.4f},
};
const JointPart kJoints[] = {
    {0, 1, {0, 5.0f, 0}, 30, 20},     {1, 2, {0, 6.75f, 0}, 40, 30},   {0, 3, {-0.4f, 3.9f, 0}, 60, 20},
    {3, 4, {-0.4f, 2.2f, 0}, 45, 10}, {0, 5, {0.4f, 3.9f, 0}, 60, 20}, {5, 6, {0.4f, 2.2f, 0}, 45, 10},
    {1, 7, {-1.f, 6.4f, 0}, 70, 40},  {7, 8, {-1.f, 5.0f, 0}, 50, 20}, {1, 9, {1.f, 6.4f, 0}, 70, 40},
    {9, 10, {1.f, 5.0f, 0}, 50, 20},
};

struct BallStart {
    Vec3 position, velocity;
};

struct PileLayout {
    std::vector<Vec3> ragdollFeet;
    std::vector<BallStart> balls;
};

// Ragdolls 6 units apart in rows of ten (rows 10 units above each other); balls above them.
PileLayout MakeLayout(int ragdolls, int balls) {
    PileLayout l;
    for (int i = 0; i < ragdolls; ++i)
        l.ragdollFeet.push_back({-27.f + 6.f * (i % 10), 10.f * (i / 10), 0});
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), speed(10, 40);
    const float top = 10.f * ((ragdolls + 9) / 10) + 4.f;
    for (int i = 0; i < balls; ++i) {
        const float a = angle(rng), s = speed(rng);
        l.balls.push_back(
            {{-28.f + 3.5f * (i % 17), top + 3.f * (i / 17), 0}, {std::cos(a) * s, std::sin(a) * s, 0}});
    }
    return l;
}

// ------------------------------------------------------------------------------------------- raw Bullet

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Frame with x along the limb (down), at `anchor` expressed in the body's space.
btTransform LimbFrame(const btTransform& body, Vec3 anchor) {
    const btMatrix3x3 basis(0, 1, 0, -1, 0, 0, 0, 0, 1);  // x -> -y, y -> x
    return body.inverse() * btTransform(basis, Bt(anchor));
}

struct RawPile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& t, float restitution) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = t;
        info.m_restitution = restitution;
        info.m_friction = 0.5f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    explicit RawPile(const PileLayout& l) {
        world.setGravity(btVector3(0, kGravity, 0));
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        for (const BoxPart& b : kArena) {
            shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
            Add(shapes.back().get(), 0, btTransform(btQuaternion::getIdentity(), Bt(b.center)), 1);
        }
        for (Vec3 feet : l.ragdollFeet) {
            btRigidBody* bones[11];
            for (int i = 0; i < 11; ++i) {
                const BonePart& p = kBones[i];
                shapes.push_back(std::make_unique<btCapsuleShape>(p.radius, p.height - 2 * p.radius));
                bones[i] = Add(shapes.back().get(), 1,
                               btTransform(btQuaternion::getIdentity(), Bt(feet + p.center)), 0);
            }
            for (const JointPart& j : kJoints) {
                btRigidBody& a = *bones[j.child];
                btRigidBody& b = *bones[j.parent];
                auto c = std::make_unique<btConeTwistConstraint>(
                    a, b, LimbFrame(a.getWorldTransform(), feet + j.anchor),
                    LimbFrame(b.getWorldTransform(), feet + j.anchor));
                c->setLimit(j.swing * kDegToRad, j.swing * kDegToRad, j.twist * kDegToRad, 1.f);
                world.addConstraint(c.get(), true);
                joints.push_back(std::move(c));
            }
        }
        shapes.push_back(std::make_unique<btSphereShape>(kBallRadius));
        btCollisionShape* ball = shapes.back().get();
        for (const BallStart& s : l.balls) {
            btRigidBody* b = Add(ball, 1, btTransform(btQuaternion::getIdentity(), Bt(s.position)), 1);
            b->setLinearVelocity(Bt(s.velocity));
            b->setCcdMotionThreshold(kBallRadius * 0.5f);
            b->setCcdSweptSphereRadius(kBallRadius * 0.9f);
        }
    }

    ~RawPile() {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }

    void Step() { world.stepSimulation(kStep, 0, kStep); }

    // Touching body pairs (every body here has one shape, so pairs of shapes too). A ball's swept contact
    // adds a second manifold for a pair that may already have one: a pair counts once, as the engine counts.
    std::size_t Contacts() {
        pairs.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0)
                pairs.emplace_back(std::min(m->getBody0(), m->getBody1()),
                                   std::max(m->getBody0(), m->getBody1()));
        }
        std::sort(pairs.begin(), pairs.end());
        return static_cast<std::size_t>(std::unique(pairs.begin(), pairs.end()) - pairs.begin());
    }
    std::size_t Asleep() const {
        return static_cast<std::size_t>(
            std::count_if(bodies.begin() + std::size(kArena), bodies.end(),
                          [](const std::unique_ptr<btRigidBody>& b) { return !b->isActive(); }));
    }
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> pairs;
};

// ------------------------------------------------------------------------------------ through the world

struct WorldPile {
    PhysicsWorld world;
    std::vector<BodyId> dynamic;

    explicit WorldPile(const PileLayout& l) {
        world.SetGravity({0, kGravity, 0});
        const PhysicsMaterial wall{0.5f, 1, CombineRule::Multiply, CombineRule::Multiply};
        const PhysicsMaterial flesh{0.5f, 0, CombineRule::Multiply, CombineRule::Multiply};
        const PhysicsMaterial rubber{0.5f, 1, CombineRule::Multiply, CombineRule::Multiply};
        for (const BoxPart& b : kArena) {
            BodyDesc d;
            d.type = BodyType::Static;
            d.pose.position = b.center;
            world.AddShape(world.CreateBody(d), ShapeDesc::Box(b.size).WithMaterial(wall).Named("Wall"));
        }
        for (Vec3 feet : l.ragdollFeet) {
            BodyId bones[11];
            for (int i = 0; i < 11; ++i) {
                BodyDesc d;
                d.pose.position = feet + kBones[i].center;
                d.angularDrag = 0;
                bones[i] = world.CreateBody(d);
                world.AddShape(bones[i],
                               ShapeDesc::Capsule(kBones[i].radius, kBones[i].height).WithMaterial(flesh));
                dynamic.push_back(bones[i]);
            }
            for (const JointPart& j : kJoints) {
                ConeTwistDesc c;
                c.body = bones[j.child];
                c.connected = bones[j.parent];
                c.anchor = feet + j.anchor - (feet + kBones[j.child].center);
                c.twistAxis = {0, -1, 0};
                c.swingAxis = {1, 0, 0};
                c.swingSpan1 = c.swingSpan2 = j.swing;
                c.twistSpan = j.twist;
                world.CreateConeTwist(c);
            }
        }
        for (const BallStart& s : l.balls) {
            BodyDesc d;
            d.pose.position = s.position;
            d.angularDrag = 0;
            d.continuousCollision = true;
            const BodyId b = world.CreateBody(d);
            world.AddShape(b, ShapeDesc::Sphere(kBallRadius).WithMaterial(rubber).Named("Ball"));
            world.SetLinearVelocity(b, s.velocity);
            dynamic.push_back(b);
        }
    }

    void Step() { world.Step(kStep); }
    std::size_t Contacts() const { return world.TouchingPairCount(); }
    std::size_t Asleep() const {
        return static_cast<std::size_t>(
            std::count_if(dynamic.begin(), dynamic.end(), [&](BodyId b) { return world.IsSleeping(b); }));
    }
};

// ------------------------------------------------------------------------------------ engine components

const PhysicsWorldSettings kProduction = [] {
    PhysicsWorldSettings s;
    s.sleepLinearSpeed = 1.5f;
    s.sleepAngularSpeed = 2.f;
    s.jointedBodiesCollide = false;
    s.readOnlyChangedPairs = true;
    s.restTime = 1.f;
    return s;
}();

struct EnginePile {
    HeadlessRuntime rt{[] {
        HeadlessOptions o;
        // Exactly the fixed step (kStep is its float rounding, a little short, which would drop a step in
        // the first frames): every frame is one physics step, as on the other sides.
        o.frameDelta = GameClock::kFixedStep;
        return o;
    }()};
    std::vector<Rigidbody*> dynamic;

    explicit EnginePile(const PileLayout& l, const PhysicsWorldSettings& settings = {}) {
        PhysicsModule::Of(rt).World().Configure(settings);
        PhysicsModule::Of(rt).World().SetGravity({0, kGravity, 0});
        const PhysicsMaterial wall{0.5f, 1, CombineRule::Multiply, CombineRule::Multiply};
        const PhysicsMaterial flesh{0.5f, 0, CombineRule::Multiply, CombineRule::Multiply};
        const PhysicsMaterial rubber{0.5f, 1, CombineRule::Multiply, CombineRule::Multiply};
        for (const BoxPart& b : kArena) {
            auto o = rt.CreateDormant("Wall");
            o->GetTransform().SetPosition(b.center);
            auto& box = o->AddComponent<BoxCollider>();
            box.size = b.size;
            box.material = wall;
            rt.ActiveScene().AddRoot(std::move(o));
        }
        for (Vec3 feet : l.ragdollFeet) {
            // A ragdoll template: a root object with the bones as children, joints referring to bodies.
            auto root = rt.CreateDormant("Ragdoll");
            root->GetTransform().SetPosition(feet);
            Rigidbody* bodies[11];
            std::unique_ptr<SceneObject> bones[11];
            for (int i = 0; i < 11; ++i) {
                bones[i] = rt.CreateDormant("Bone");
                bones[i]->GetTransform().SetLocalPosition(kBones[i].center);
                // Body before collider, as the world pile makes them (body, then its shape), so Bullet
                // sees the same objects in the same order.
                bodies[i] = &bones[i]->AddComponent<Rigidbody>();
                bodies[i]->angularDrag = 0;
                auto& capsule = bones[i]->AddComponent<CapsuleCollider>();
                capsule.radius = kBones[i].radius;
                capsule.height = kBones[i].height;
                capsule.material = flesh;
            }
            for (const JointPart& j : kJoints) {
                auto& c = bones[j.child]->AddComponent<ConeTwistJoint>();
                c.connectedBody = bodies[j.parent];
                // Rounded as the other sides round it (through world coordinates), so the joints match.
                c.anchor = (feet + j.anchor) - (feet + kBones[j.child].center);
                c.twistAxis = {0, -1, 0};
                c.swingAxis = {1, 0, 0};
                c.swingSpan1 = c.swingSpan2 = j.swing;
                c.twistSpan = j.twist;
            }
            for (auto& bone : bones)
                root->AddChild(std::move(bone));
            rt.ActiveScene().AddRoot(std::move(root));
            dynamic.insert(dynamic.end(), bodies, bodies + 11);
        }
        for (const BallStart& s : l.balls) {
            auto o = rt.CreateDormant("Ball");
            o->GetTransform().SetPosition(s.position);
            auto& body = o->AddComponent<Rigidbody>();
            body.angularDrag = 0;
            body.continuousCollision = true;
            auto& sphere = o->AddComponent<SphereCollider>();
            sphere.radius = kBallRadius;
            sphere.material = rubber;
            rt.ActiveScene().AddRoot(std::move(o));
            body.SetVelocity(s.velocity);
            dynamic.push_back(&body);
        }
    }

    void Step() { rt.Step(1); }
    std::size_t Contacts() { return PhysicsModule::Of(rt).World().TouchingPairCount(); }
    std::uint64_t StepCount() { return PhysicsModule::Of(rt).World().StepCount(); }
    std::size_t Asleep() const {
        return static_cast<std::size_t>(std::count_if(dynamic.begin(), dynamic.end(),
                                                      [](const Rigidbody* r) { return r->IsSleeping(); }));
    }
};

struct ProductionPile : EnginePile {
    explicit ProductionPile(const PileLayout& l) : EnginePile(l, kProduction) {}
};

// ------------------------------------------------------------------------------------------- benchmarks

// The counters are read with the clock stopped (the raw side's pair count walks every manifold; the
// engine keeps its count), so they cost no side anything.
template <class Pile>
void RunPile(benchmark::State& state) {
    Pile pile(MakeLayout(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    const double bodies = static_cast<double>(state.range(0) * 11 + state.range(1));
    std::size_t contacts = 0, asleep = 0;
    int step = 0;
    double dropSeconds = 0;
    for (auto _ : state) {
        if (++step <= kDropSteps) {
            const auto start = std::chrono::steady_clock::now();
            pile.Step();
            dropSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            pile.Step();
        }
        state.PauseTiming();
        contacts += pile.Contacts();
        asleep += pile.Asleep();
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["bodies"] = bodies;
    state.counters["contacts"] = static_cast<double>(contacts) / steps;
    state.counters["asleep"] = static_cast<double>(asleep) / (bodies * steps);
    // Wall time per step of the first kDropSteps alone.
    state.counters["drop_us"] = dropSeconds * 1e6 / kDropSteps;
    if constexpr (requires { pile.StepCount(); })
        state.counters["steps"] = static_cast<double>(pile.StepCount());
}

void PileRawBullet(benchmark::State& state) {
    RunPile<RawPile>(state);
}
void PileThroughWorld(benchmark::State& state) {
    RunPile<WorldPile>(state);
}
void PileThroughEngine(benchmark::State& state) {
    RunPile<EnginePile>(state);
}
void PileProduction(benchmark::State& state) {
    RunPile<ProductionPile>(state);
}

// Every run steps the same scene the same number of times, so the variants compare like with like.
#define PILE_SIZES(name)            \
    BENCHMARK(name)                 \
        ->Args({10, 20})            \
        ->Args({30, 50})            \
        ->Args({100, 100})          \
        ->Iterations(kStepsPerRun)  \
        ->Repetitions(kRepetitions) \
        ->ReportAggregatesOnly()    \
        ->Unit(benchmark::kMicrosecond)

PILE_SIZES(PileRawBullet);
PILE_SIZES(PileThroughWorld);
PILE_SIZES(PileThroughEngine);
PILE_SIZES(PileProduction);

template <class Pile, class PositionOf>
int RunStability(const char* path, PositionOf positionOf) {
    Pile pile(MakeLayout(20, 50));
    int bad = 0;
    for (int step = 1; step <= 10000; ++step) {
        pile.Step();
        if (step % 50 != 0 && step != 10000)
            continue;
        for (std::size_t i = 0; i < pile.dynamic.size(); ++i) {
            const Vec3 p = positionOf(pile, i);
            const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            const bool inside = std::abs(p.x) < 31.f && std::abs(p.z) < 4.f && p.y > -0.1f && p.y < 150.f;
            if (!finite || !inside) {
                if (bad++ < 10)
                    std::printf("step %d: body %zu at (%g, %g, %g)\n", step, i, p.x, p.y, p.z);
            }
        }
    }
    std::printf("stability (%s): 20 ragdolls, 50 balls, 10000 steps: %s (%d bad samples)\n", path,
                bad ? "FAILED" : "ok", bad);
    return bad ? 1 : 0;
}

int RunStability() {
    const int world = RunStability<WorldPile>(
        "world", [](WorldPile& p, std::size_t i) { return p.world.GetPose(p.dynamic[i]).position; });
    // Through the engine the transforms are what game code sees: check those.
    const int engine = RunStability<EnginePile>(
        "engine", [](EnginePile& p, std::size_t i) { return p.dynamic[i]->GetTransform().Position(); });
    return world | engine;
}

// How the production pile comes to rest: every 100 steps, how many bones and balls are awake, how many are
// slow enough for Bullet's own sleep rule (under the production thresholds) and how fast the balls still go.
int RunCensus(int figures, int balls) {
    ProductionPile pile(MakeLayout(figures, balls));
    const std::size_t bones = static_cast<std::size_t>(figures) * 11;
    std::printf("census: %d figures, %d balls, production settings\n", figures, balls);
    for (int step = 1; step <= kStepsPerRun; ++step) {
        pile.Step();
        if (step % 100 != 0)
            continue;
        std::size_t awake[2] = {0, 0}, slow[2] = {0, 0};
        double ballSpeed = 0;
        for (std::size_t i = 0; i < pile.dynamic.size(); ++i) {
            const Rigidbody& r = *pile.dynamic[i];
            const int kind = i < bones ? 0 : 1;
            awake[kind] += !r.IsSleeping();
            slow[kind] += r.Velocity().Length() < kProduction.sleepLinearSpeed &&
                          r.AngularVelocity().Length() < kProduction.sleepAngularSpeed;
            if (kind == 1)
                ballSpeed += static_cast<double>(r.Velocity().Length());
        }
        std::printf(
            "step %3d: bones awake %zu, slow %zu of %zu; balls awake %zu, slow %zu of %d, mean speed %.2f; "
            "touching pairs %zu\n",
            step, awake[0], slow[0], bones, awake[1], slow[1], balls, balls ? ballSpeed / balls : 0.0,
            pile.Contacts());
    }
    return 0;
}

}  // namespace

// The world and the engine add bookkeeping, not physics: fed the same scene they must move every body exactly
// as Bullet does, and see the same touching pairs.
int RunCompare() {
    const PileLayout layout = MakeLayout(30, 50);
    RawPile raw(layout);
    WorldPile world(layout);
    EnginePile engine(layout);
    double worstWorld = 0, worstEngine = 0;
    int firstEngine = -1;
    std::size_t pairDifferences = 0;
    for (int step = 1; step <= 1000; ++step) {
        raw.Step();
        world.Step();
        engine.Step();
        pairDifferences += world.Contacts() != engine.Contacts();
        for (std::size_t i = 0; i < world.dynamic.size(); ++i) {
            const btVector3 r = raw.bodies[std::size(kArena) + i]->getWorldTransform().getOrigin();
            const Vec3 w = world.world.GetPose(world.dynamic[i]).position;
            const Vec3 e = engine.dynamic[i]->GetTransform().Position();
            worstWorld = std::max(worstWorld, static_cast<double>((r - Bt(w)).length()));
            const double de = static_cast<double>((r - Bt(e)).length());
            // The engine's transforms hold bones relative to their figure's root: a float rounding apart.
            if (de > 1e-4 && firstEngine < 0)
                firstEngine = step;
            worstEngine = std::max(worstEngine, de);
        }
    }
    std::printf(
        "compare: 30 ragdolls, 50 balls, 1000 steps: largest position difference %g through the world, "
        "%g through the engine's transforms (first above 1e-4 at step %d); steps whose touching pairs differ "
        "between world and engine: %zu\n",
        worstWorld, worstEngine, firstEngine, pairDifferences);
    return worstWorld == 0 && firstEngine < 0 && pairDifferences == 0 ? 0 : 1;
}

// Raw Bullet, the world and the engine on the same scene in one process, stepped in turn in blocks of
// kPairedBlock steps (the order rotating from block to block) and timed per block: a machine that slows down
// or speeds up during the run slows every side alike, so the ratios of the summed times are free of the drift
// that moves the medians of separate runs by 10-20 % on a shared machine. Nothing is read between steps, so
// the measurement warms or clears no side's cache. Each size runs kRepetitions times with fresh piles; the
// median ratio is printed with every run's.
constexpr int kPairedBlock = 50;

int RunPaired(const std::vector<std::pair<int, int>>& sizes) {
    for (const auto& [figures, balls] : sizes) {
        const PileLayout layout = MakeLayout(figures, balls);
        std::vector<double> world, engine;
        for (int run = 0; run < kRepetitions; ++run) {
            RawPile rawPile(layout);
            WorldPile worldPile(layout);
            EnginePile enginePile(layout);
            double seconds[3] = {0, 0, 0};
            const auto block = [&](int side) {
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kPairedBlock; ++i) {
                    if (side == 0)
                        rawPile.Step();
                    else if (side == 1)
                        worldPile.Step();
                    else
                        enginePile.Step();
                }
                seconds[side] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            };
            for (int b = 0; b < kStepsPerRun / kPairedBlock; ++b)
                for (int k = 0; k < 3; ++k)
                    block((b + k) % 3);
            world.push_back(seconds[1] / seconds[0]);
            engine.push_back(seconds[2] / seconds[0]);
        }
        const auto report = [&](const char* side, std::vector<double> ratios) {
            std::string runs;
            for (const double r : ratios)
                runs += (runs.empty() ? "" : " ") + std::to_string(r).substr(0, 5);
            std::nth_element(ratios.begin(), ratios.begin() + kRepetitions / 2, ratios.end());
            std::printf("paired %d/%d: %s / raw Bullet %.3f (median of %d; runs %s)\n", figures, balls, side,
                        ratios[kRepetitions / 2], kRepetitions, runs.c_str());
        };
        report("world", world);
        report("engine", engine);
        std::fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paired") == 0) {
            // Sizes as figures/balls may follow; without them, the three benchmark sizes.
            std::vector<std::pair<int, int>> sizes;
            for (int j = i + 1; j < argc; ++j) {
                int figures = 0, balls = 0;
                char rest = 0;
                if (std::sscanf(argv[j], "%d/%d%c", &figures, &balls, &rest) != 2 || figures < 1 ||
                    balls < 0) {
                    std::fprintf(stderr,
                                 "physics_pile --paired: expected a size as figures/balls, got '%s'\n",
                                 argv[j]);
                    return 2;
                }
                sizes.emplace_back(figures, balls);
            }
            if (sizes.empty())
                sizes = {{10, 20}, {30, 50}, {100, 100}};
            return RunPaired(sizes);
        }
        if (std::strcmp(argv[i], "--stability") == 0)
            return RunStability();
        if (std::strcmp(argv[i], "--compare") == 0)
            return RunCompare();
        if (std::strcmp(argv[i], "--census") == 0)
            return RunCensus(100, 100);
    }
    // Shuffled repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    const bool chosen = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
    });
    if (!chosen)
        args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
