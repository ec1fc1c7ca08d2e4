#include "app/AutoplayGameArena.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/App.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "gameplay/Ball.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/SPlatformMove.h"
#include "gameplay/level/LevelInfo.h"
#include "gameplay/obstacles/Flipper.h"
#include "managers/MConfig.h"
#include "managers/MGame.h"

namespace app {

namespace {

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::Wobblecrash::Components::Ball;
using Orvel::Wobblecrash::Components::HumanRagdoll;
using SPlatformMove = Tarnwick::Common::Modules::Input::SPlatformMove;

// The arena's inner side faces (content/LEVELS.md) less a ball's radius.
constexpr float kWallX = 29.8f;
constexpr float kFlightStep = 1.f / 30;
constexpr float kFlightSeconds = 6;
// The planner looks this many bounces ahead; a ball passing within kHitDistance of an enemy's hips hits it.
constexpr int kPlanDepth = 2;
constexpr float kHitDistance = 3;
constexpr float kLaterBouncePenalty = 4;
// The plan is made again when the predicted landing moves this far (a bounce off a ledge, a ball hit by a
// figure), when another ball comes down first, or when a figure comes or dies.
constexpr float kLandingTolerance = 0.5f;
constexpr float kLookAheadSeconds = 4;
// A flip is worth it when a falling ball will pass this close to a flipper's bar centre (in bar lengths,
// plus a ball's width) within kFlipAhead seconds, above the hinge, with a living enemy higher up.
constexpr float kFlipReach = 0.6f;
constexpr float kFlipAhead = 0.2f;
// A figure knocked off its net falls under the platform's line, where no ball in play reaches it; the game
// knocks it out soon after (HumanRagdoll). The planner does not aim at a figure this far below the platform.
constexpr float kLowFigure = 1;
// The centre part sends a ball up with a random sideways share (±xVectorFromPlatformCenter): its bounce is
// flown with this many evenly spread shares and judged by the share of them that hit (or, when none does,
// by how close they pass on average).
constexpr int kCentreSpreadSamples = 5;
// After this many plans in a row without a hit the player stops trusting its prediction (a ledge or an
// obstacle it does not model keeps turning the shot away) and tries the parts in turn, as a person would
// who sees the same shot miss again and again.
constexpr int kRallyPlans = 6;

// x folded into [-kWallX, kWallX] as a ball bouncing between the walls would be.
float FoldBetweenWalls(float x) {
    const float span = 2 * kWallX;
    float t = std::fmod(x + kWallX, 2 * span);
    if (t < 0)
        t += 2 * span;
    return t <= span ? t - kWallX : span - (t - span) - kWallX;
}

// Seconds until a body at height y with vertical speed vy falls to `floor` under gravity g (< 0).
std::optional<float> TimeToFall(float y, float vy, float g, float floor) {
    if (g >= 0)
        return std::nullopt;
    const float a = 0.5f * g;
    const float disc = vy * vy - 4 * a * (y - floor);
    if (disc < 0)
        return std::nullopt;
    const float t = (-vy - std::sqrt(disc)) / (2 * a);
    return t >= 0 ? std::optional<float>(t) : std::nullopt;
}

class GameArena final : public AutoplayArena {
public:
    bool Playing(engine::Runtime& runtime) override {
        engine::SceneObject* systems = App::Systems();
        CGame* game = Game(runtime);
        return systems && systems->ActiveInHierarchy() && game && game->Level() && Platform();
    }

    std::optional<float> PlatformScreenX(engine::Runtime& runtime) override {
        engine::render::Camera* camera = MainCamera(runtime);
        engine::Transform* platform = Platform();
        if (!camera || !platform)
            return std::nullopt;
        return camera->WorldToScreenPoint(platform->Position()).x;
    }

    std::optional<float> TargetScreenX(engine::Runtime& runtime) override {
        engine::render::Camera* camera = MainCamera(runtime);
        engine::Transform* platform = Platform();
        CGame* game = Game(runtime);
        if (!camera || !platform || !game || !game->Level())
            return std::nullopt;
        const engine::Vec3 platformPos = platform->Position();
        const float g = engine::PhysicsModule::Of(runtime).World().Gravity().y;

        // The ball that reaches the platform's height first.
        std::optional<float> soonest;
        float landingX = 0;
        const Ball* landing = nullptr;
        for (const BallState& b : LiveBalls(runtime, *game->Level())) {
            const auto t = TimeToFall(b.p.y, b.v.y, g, platformPos.y);
            if (!t || *t > kLookAheadSeconds || (soonest && *t >= *soonest))
                continue;
            soonest = t;
            landingX = FoldBetweenWalls(b.p.x + b.v.x * *t);
            landing = b.ball;
        }
        if (!soonest)
            return std::nullopt;

        LivingEnemies(runtime, *game->Level());

        // Put the part whose bounce passes closest to an enemy under the landing point. A ball in free
        // flight keeps its landing point, so the choice stands until that point moves, as a person would
        // settle on it.
        if (landing != _plannedBall || std::fabs(landingX - _plannedLandingX) > kLandingTolerance ||
            _enemies.size() != _plannedEnemies) {
            // Plans since the last hit on a figure (the damage tally moves with every hit).
            const int tally = game->CurrentReward.Value();
            if (tally != _tallyAtHit || game->Level() != _rallyLevel.Get()) {
                _tallyAtHit = tally;
                _rallyLevel = engine::Handle<CGame::LevelInfo>(game->Level());
                _plansWithoutHit = 0;
            } else {
                ++_plansWithoutHit;
            }
            _partOffset = BestPartOffset(runtime, *platform, landingX, platformPos.y, g);
            _plannedBall = landing;
            _plannedLandingX = landingX;
            _plannedEnemies = _enemies.size();
            ++_plans;
        }
        const float partOffset = _partOffset;
        const float x = std::clamp(landingX - partOffset, -kWallX, kWallX);
        return camera->WorldToScreenPoint({x, platformPos.y, platformPos.z}).x;
    }

    float DragGain(engine::Runtime& runtime) override {
        engine::render::Camera* camera = MainCamera(runtime);
        engine::Transform* platform = Platform();
        SPlatformMove* move = Move();
        if (!camera || !platform || !move)
            return 1;
        // The gain changes only when the view does (a camera shake, another screen size) or the platform's
        // frame does: it is worked out again only then, not every frame.
        const engine::Transform* parent = platform->Parent();
        const GainKey key{camera,
                          camera->GetTransform().Position(),
                          camera->GetTransform().Rotation(),
                          runtime.Screen().width,
                          runtime.Screen().height,
                          parent ? parent->LossyScale().x : 1,
                          platform->Position().y,
                          platform->Position().z,
                          move->Factor()};
        if (_gain && key == _gainKey)
            return *_gain;
        _gainKey = key;
        _gain = ComputeDragGain(*camera, *platform, *move);
        return *_gain;
    }

    // Local platform units per world unit of finger travel at the system's depth, times the parent's
    // scale, seen at the platform's depth: platform pixels per finger pixel.
    static float ComputeDragGain(engine::render::Camera& camera, const engine::Transform& platform,
                                 const SPlatformMove& move) {
        const engine::Vec3 a = camera.ScreenToWorldPoint({0, 0, SPlatformMove::kCameraDepth});
        const engine::Vec3 b = camera.ScreenToWorldPoint({100, 0, SPlatformMove::kCameraDepth});
        const float fingerWorldPerPixel = (b.x - a.x) / 100;
        const engine::Transform* parent = platform.Parent();
        const float parentScale = parent ? parent->LossyScale().x : 1;
        const engine::Vec3 p = platform.Position();
        const float pixelsPerWorld =
            camera.WorldToScreenPoint({p.x + 1, p.y, p.z}).x - camera.WorldToScreenPoint(p).x;
        const float gain =
            fingerWorldPerPixel * move.Factor() * SPlatformMove::kGain * parentScale * pixelsPerWorld;
        return std::fabs(gain) > 1e-4f ? gain : 1;
    }

    bool WantsFlip(engine::Runtime& runtime) override {
        CGame* game = Game(runtime);
        CGame::LevelInfo* level = game ? game->Level() : nullptr;
        if (!level)
            return false;
        if (level != _flipperLevel.Get()) {
            _flipperLevel = engine::Handle<CGame::LevelInfo>(level);
            _flippers.clear();
            for (Flipper* f : level->GetObject().GetComponentsInChildren<Flipper>())
                _flippers.push_back(
                    {engine::Handle<Flipper>(f),
                     engine::Handle<engine::Rigidbody>(f->GetObject().GetComponent<engine::Rigidbody>())});
        }
        if (_flippers.empty())
            return false;
        // Only a falling ball can be flipped: most frames no ball falls near a bar, and those end here,
        // before any flipper's pose is worked out.
        const std::vector<BallState>& balls = LiveBalls(runtime, *level);
        if (std::none_of(balls.begin(), balls.end(), [](const BallState& b) { return b.v.y <= 0; }))
            return false;
        LivingEnemies(runtime, *level);
        float highestEnemy = -1e9f;
        for (const engine::Vec3& e : _enemies)
            highestEnemy = std::max(highestEnemy, e.y);
        for (const FlipperParts& parts : _flippers) {
            Flipper* flipper = parts.flipper.Get();
            engine::HingeJoint* hinge = flipper ? flipper->hinge.Get() : nullptr;
            engine::Rigidbody* bar = parts.bar.Get();
            if (!hinge || !bar || !flipper->GetObject().ActiveInHierarchy())
                continue;
            const engine::Vec3 pivot = flipper->GetTransform().TransformPoint(hinge->anchor);
            const engine::Vec3 centre = bar->Position();
            if (highestEnemy < pivot.y)
                continue;
            const float reach = kFlipReach * 2 * (centre - pivot).Length() + 2.4f;
            for (const BallState& b : balls) {
                if (b.v.y > 0 || b.p.y < pivot.y - 1)
                    continue;
                const engine::Vec3 ahead = b.p + b.v * kFlipAhead;
                const float dx = ahead.x - centre.x, dy = ahead.y - centre.y;
                if (dx * dx + dy * dy < reach * reach)
                    return true;
            }
        }
        return false;
    }

    int Plans() const override { return _plans; }

private:
    struct GainKey {
        const engine::render::Camera* camera = nullptr;
        engine::Vec3 cameraAt;
        engine::Quat cameraTurn;
        int width = 0, height = 0;
        float parentScale = 0, platformY = 0, platformZ = 0, factor = 0;
        bool operator==(const GainKey&) const = default;
    };
    GainKey _gainKey;
    std::optional<float> _gain;

    struct FlipperParts {
        engine::Handle<Flipper> flipper;
        engine::Handle<engine::Rigidbody> bar;
    };
    std::vector<FlipperParts> _flippers;
    engine::Handle<CGame::LevelInfo> _flipperLevel;

    // Where the level's balls in play are and where they go, read from the bodies once a frame: the landing
    // plan and the flip check both need them.
    struct BallState {
        const Ball* ball;
        engine::Vec3 p, v;
    };
    const std::vector<BallState>& LiveBalls(engine::Runtime& runtime, CGame::LevelInfo& level) {
        const std::int64_t frame = runtime.Time().FrameCount();
        if (frame == _ballsFrame && &level == _ballsLevel)
            return _balls;
        _ballsFrame = frame;
        _ballsLevel = &level;
        _balls.clear();
        for (const auto& handle : level.Victims()) {
            const Ball* ball = handle.Get();
            const engine::Rigidbody* body = ball ? ball->rootBody.Get() : nullptr;
            if (body && ball->GetObject().ActiveInHierarchy())
                _balls.push_back({ball, body->Position(), body->Velocity()});
        }
        return _balls;
    }
    std::vector<BallState> _balls;
    const CGame::LevelInfo* _ballsLevel = nullptr;
    std::int64_t _ballsFrame = -1;

    // The game's contract, looked up once a frame: each of the player's questions in a frame needs it, and
    // lookups by type are among the costliest things the player does. It is held only for the frame of the
    // runtime it came from (the player presses nothing between the questions), never across frames.
    CGame* Game(engine::Runtime& runtime) {
        const std::int64_t frame = runtime.Time().FrameCount();
        if (frame != _gameFrame || &runtime != _gameRuntime) {
            _gameFrame = frame;
            _gameRuntime = &runtime;
            _game = App::Common().Resolve<CGame>().get();
        }
        return _game;
    }
    CGame* _game = nullptr;
    const engine::Runtime* _gameRuntime = nullptr;
    std::int64_t _gameFrame = -1;

    // Looked up once and kept while they live: searching the scene every frame would cost more than the
    // game's own frame.
    SPlatformMove* Move() {
        if (!_move.Get()) {
            engine::SceneObject* systems = App::Systems();
            _move = engine::Handle<SPlatformMove>(
                systems ? systems->GetComponentInChildren<SPlatformMove>(true) : nullptr);
        }
        return _move.Get();
    }
    engine::render::Camera* MainCamera(engine::Runtime& runtime) {
        engine::render::Camera* camera = _camera.Get();
        if (!camera || !camera->IsMain() || !camera->IsActiveAndEnabled()) {
            camera = engine::render::Camera::Main(runtime);
            _camera = engine::Handle<engine::render::Camera>(camera);
        }
        return camera;
    }
    engine::Transform* Platform() {
        SPlatformMove* move = Move();
        return move ? move->platform.Get() : nullptr;
    }

    // World x offset from the platform's centre of the best part to bounce the landing ball with.
    float BestPartOffset(engine::Runtime& runtime, engine::Transform& platform, float landingX, float y,
                         float g) {
        (void)runtime;
        const auto config = App::Common().Resolve<CConfig>();
        if (!config)
            return 0;
        const auto& core = config->Core();
        const float power = static_cast<float>(core.platformImpulsPower);
        if (_enemies.empty())
            return 0;
        _parts = {{
            {"Center", 0, 1.3f * power, core.xVectorFromPlatformCenter * power},
            {"Left", -core.xVectorFromPlatformSide * power, power, 0},
            {"Right", core.xVectorFromPlatformSide * power, power, 0},
        }};
        // Figures under the platform are out of reach (and soon out of play): the flights skip them.
        _targets.clear();
        for (const engine::Vec3& e : _enemies)
            if (!(e.y < y - kLowFigure))
                _targets.push_back(e);
        const Part* best = &_parts[0];
        if (_plansWithoutHit >= kRallyPlans) {
            best = &_parts[static_cast<std::size_t>(_plansWithoutHit) % _parts.size()];
        } else {
            float bestCost = std::numeric_limits<float>::max();
            for (const Part& part : _parts) {
                const float cost = PlanCost(part, landingX, y, g, kPlanDepth);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = &part;
                }
            }
        }
        engine::Transform* child = platform.Find(best->name);
        return child ? child->Position().x - platform.Position().x : 0;
    }

    struct Part {
        const char* name;
        float vx, vy;
        float spread;  // the sideways speed is drawn from vx ± spread
    };
    struct Flight {
        float closest;   // distance to the nearest enemy on the way
        float landingX;  // where the ball comes back to the platform's height
    };

    // How close to an enemy the best sequence of `depth` bounces starting with `part` gets; every further
    // bounce adds a penalty, so a hit now beats a hit later.
    float PlanCost(const Part& part, float x, float y, float g, int depth) const {
        const Flight flight = FlyPart(part, x, y, g);
        if (flight.closest < kHitDistance || depth <= 1)
            return flight.closest;
        float next = std::numeric_limits<float>::max();
        for (const Part& p : _parts)
            next = std::min(next, PlanCost(p, flight.landingX, y, g, depth - 1));
        return std::min(flight.closest, next + kLaterBouncePenalty);
    }

    // A part's bounce: a fixed one flown once; a spread one (the centre) flown over evenly spread sideways
    // speeds, passing as close as they do on average, landing where the middle one does.
    Flight FlyPart(const Part& part, float x, float y, float g) const {
        if (part.spread <= 0)
            return Fly(part.vx, part.vy, x, y, g);
        Flight middle = Fly(part.vx, part.vy, x, y, g);
        float sum = middle.closest;
        int hits = middle.closest < kHitDistance;
        for (int i = 0; i < kCentreSpreadSamples; ++i) {
            if (2 * i == kCentreSpreadSamples - 1)
                continue;  // the middle one, flown above
            const float share =
                2.f * static_cast<float>(i) / static_cast<float>(kCentreSpreadSamples - 1) - 1;
            const float closest = Fly(part.vx + share * part.spread, part.vy, x, y, g).closest;
            sum += closest;
            hits += closest < kHitDistance;
        }
        // Some shares hit: as good as a sure hit that far off as the others miss; none: the average miss.
        middle.closest = hits > 0 ? kHitDistance * (1 - static_cast<float>(hits) / kCentreSpreadSamples)
                                  : sum / kCentreSpreadSamples;
        return middle;
    }

    Flight Fly(float vx, float vy, float x, float y, float g) const {
        float closestSquared = std::numeric_limits<float>::max();
        Flight f{0, x};
        for (float t = kFlightStep; t < kFlightSeconds; t += kFlightStep) {
            const float px = FoldBetweenWalls(x + vx * t);
            const float py = y + vy * t + 0.5f * g * t * t;
            for (const engine::Vec3& e : _targets) {
                const float dx = px - e.x;
                const float dy = py - e.y;
                closestSquared = std::min(closestSquared, dx * dx + dy * dy);
            }
            f.landingX = px;
            if (py < y)
                break;
        }
        f.closest = std::sqrt(closestSquared);
        return f;
    }

    // The level's figures, found once per spawn: the scene is searched again only when the level changed
    // or one of its spawn zones turned into a unit (a spawned zone is destroyed), not every frame.
    void RefreshFigures(engine::Runtime& runtime, CGame::LevelInfo& level) {
        std::size_t zones = 0;
        for (const auto* list : {&level.enemySpawnZones, &level.minionSpawnZones})
            for (const auto& zone : *list)
                zones += zone.Get() != nullptr;
        if (&level == _figuresLevel.Get() && zones == _figuresZones)
            return;
        _figuresLevel = engine::Handle<CGame::LevelInfo>(&level);
        _figuresZones = zones;
        _figures.clear();
        _enemyLayer = runtime.Layers().Find("Enemy");
        for (HumanRagdoll* ragdoll : runtime.FindObjectsOfType<HumanRagdoll>())
            _figures.emplace_back(ragdoll);
    }

    // The hips of the living enemies into _enemies (once per frame); returns how many there are.
    std::size_t LivingEnemies(engine::Runtime& runtime, CGame::LevelInfo& level) {
        const std::int64_t frame = runtime.Time().FrameCount();
        if (frame == _enemiesFrame && &level == _figuresLevel.Get())
            return _enemies.size();
        _enemiesFrame = frame;
        RefreshFigures(runtime, level);
        const int enemyLayer = _enemyLayer;
        _enemies.clear();
        for (const auto& handle : _figures) {
            const HumanRagdoll* ragdoll = handle.Get();
            if (ragdoll && ragdoll->health > 0 && ragdoll->GetObject().ActiveInHierarchy() &&
                ragdoll->GetObject().Layer() == enemyLayer)
                _enemies.push_back(ragdoll->BodyPosition());
        }
        return _enemies.size();
    }

    std::array<Part, 3> _parts{};
    std::vector<engine::Vec3> _enemies;
    std::vector<engine::Vec3> _targets;  // the enemies a flight is judged against (BestPartOffset)
    std::vector<engine::Handle<HumanRagdoll>> _figures;
    engine::Handle<CGame::LevelInfo> _figuresLevel;
    std::size_t _figuresZones = 0;
    int _enemyLayer = -1;
    std::int64_t _enemiesFrame = -1;
    engine::Handle<SPlatformMove> _move;
    engine::Handle<engine::render::Camera> _camera;
    float _partOffset = 0;
    const Ball* _plannedBall = nullptr;
    float _plannedLandingX = 0;
    std::size_t _plannedEnemies = 0;  // living figures when the plan was made
    int _plans = 0;
    int _plansWithoutHit = 0;
    int _tallyAtHit = -1;
    engine::Handle<CGame::LevelInfo> _rallyLevel;
};

}  // namespace

std::unique_ptr<AutoplayArena> MakeGameArena() {
    return std::make_unique<GameArena>();
}

}  // namespace app
