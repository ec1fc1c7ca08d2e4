/*
 * Simulates particles held in parallel arrays, where index i means the same particle in each array
 * and the first _count entries are the live ones. Awake checks the settings, seeds the generator
 * and sizes the arrays; enabling adds the system to the animation module. Advance then does the
 * work of a step: it ages and moves what is alive, and, while playing, emits by rate and by bursts
 * through Emit. Play and Stop only change the playing state and clock, so particles already
 * emitted live on unless they are cleared.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"

namespace engine::fx {

// Stops at the first problem found. The float checks for duration, rate and interval are written
// as negated comparisons so that NaN, which fails every ordering test, is rejected as well.
std::string ParticleSettings::Validate() const {
    auto bad = [](const char* field, const std::string& need, double got) {
        return std::string(field) + " must be " + need + ", got " + std::to_string(got);
    };
    if (!(duration > 0))
        return bad("duration", "> 0", duration);
    if (maxParticles < 0)
        return bad("maxParticles", ">= 0", maxParticles);
    if (!(rateOverTime >= 0))
        return bad("rateOverTime", ">= 0", rateOverTime);
    if (startLifetime.min < 0 || startLifetime.max < 0)
        return bad("startLifetime", ">= 0", std::min(startLifetime.min, startLifetime.max));
    for (const Burst& b : bursts) {
        if (b.count < 0 || b.cycles < 1 || !(b.interval > 0))
            return "bursts need count >= 0, cycles >= 1 and interval > 0 (burst at " +
                   std::to_string(b.time) + ")";
    }
    return {};
}

void ParticleSettings::DescribeFields(FieldTable<ParticleSettings>& f) {
    f.Field("duration", &ParticleSettings::duration)
        .Field("looping", &ParticleSettings::looping)
        .Field("startLifetime", &ParticleSettings::startLifetime)
        .Field("startSpeed", &ParticleSettings::startSpeed)
        .Field("startSize", &ParticleSettings::startSize)
        .Field("startColor", &ParticleSettings::startColor)
        .Field("gravityModifier", &ParticleSettings::gravityModifier)
        .Field("simulationSpace", &ParticleSettings::simulationSpace)
        .Field("maxParticles", &ParticleSettings::maxParticles)
        .Field("playOnAwake", &ParticleSettings::playOnAwake)
        .Field("rateOverTime", &ParticleSettings::rateOverTime)
        .Field("bursts", &ParticleSettings::bursts)
        .Field("coneAngle", &ParticleSettings::coneAngle)
        .Field("randomSeed", &ParticleSettings::randomSeed);
}

void ParticleSystem::DescribeFields(FieldTable<ParticleSystem>& f) {
    f.Field("main", &ParticleSystem::_settings);
}

// The array size is the capacity that Emit tests against. Shrinking keeps the lowest slots: with
// 800 live particles and a new maximum of 500, the first 500 stay and _count becomes 500.
void ParticleSystem::Reserve() {
    const auto n = static_cast<std::size_t>(std::max(_settings.maxParticles, 0));
    for (auto* v : {&_positions, &_velocities})
        v->resize(n);
    for (auto* v : {&_sizes, &_ages, &_lifetimes})
        v->resize(n);
    _colors.resize(n);
    _count = std::min(_count, n);
}

void ParticleSystem::Awake() {
    // Bad settings from content are logged instead of thrown, and the component carries on with
    // them; just a negative maxParticles is raised to 0, because it sizes the arrays.
    if (std::string problem = _settings.Validate(); !problem.empty()) {
        GetRuntime().Log().Error("particle system: " + problem, this);
        _settings.maxParticles = std::max(_settings.maxParticles, 0);
    }
    // Seeding happens here and not in Restart, so a second play continues the random sequence
    // instead of repeating the first.
    _random.Seed(_settings.randomSeed != 0 ? _settings.randomSeed : Sequence());
    Reserve();
}

void ParticleSystem::SetSettings(const ParticleSettings& s) {
    // Validation comes before any assignment, so a throw leaves the old settings and arrays
    // untouched.
    if (std::string problem = s.Validate(); !problem.empty())
        throw std::invalid_argument("particle system \"" + std::string(Name()) + "\": " + problem);
    const bool resize = s.maxParticles != _settings.maxParticles;
    _settings = s;
    if (resize)
        Reserve();
}

void ParticleSystem::OnEnabled() {
    // Added even when it does not play at once, since a later Play or Emit also depends on Advance
    // being called.
    anim::AnimationModule::Of(GetRuntime()).Add(*this);
    if (_settings.playOnAwake)
        Restart();
}

void ParticleSystem::OnDisabled() {
    _playing = false;
    _count = 0;
    // Looked up with a null check because the module may no longer exist when the component is
    // disabled.
    if (auto* m = GetRuntime().FindModule<anim::AnimationModule>())
        m->Remove(*this);
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    GetObject().VisitSubtree([&](const SceneObject& o) {
        for (const auto& c : o.Components()) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()))
                fn(*ps);
        }
        return true;
    });
}

// Resets the clock and the fractional emission but not _count, so particles from an earlier play
// stay alive beside the new ones.
void ParticleSystem::Restart() {
    _playing = true;
    _fresh = true;
    _time = 0;
    _rateCarry = 0;
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) {
        // A system that is already playing keeps its clock; one that ran to its end has _playing
        // cleared by Advance and starts again.
        if (!ps._playing)
            ps.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& ps) {
        ps._playing = false;
        if (behavior == StopBehavior::StopEmittingAndClear)
            ps._count = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) { ps._count = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || _count > 0)
        return true;
    if (!withChildren)
        return false;
    bool alive = false;
    GetObject().VisitSubtree([&](const SceneObject& o) {
        for (const auto& c : o.Components()) {
            auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
            // The walk already covers the whole subtree, so each system is asked about itself
            // alone. Returning !alive then ends the walk at the first live one.
            if (ps && ps != this && ps->IsAlive(false))
                alive = true;
        }
        return !alive;
    });
    return alive;
}

Vec3 ParticleSystem::RandomDirection() {
    // Uniform over the spherical cap of the cone around +y.
    const float half = std::clamp(_settings.coneAngle, 0.f, 180.f) * std::numbers::pi_v<float> / 180.f;
    // The cosine is drawn uniformly, not the angle, because the area of a cap grows with 1 - cos;
    // uniform angles would crowd the axis. With coneAngle 90 the cosine runs from 1 to 0, and a
    // draw of 0.5 gives 60 degrees. The angle is measured from the axis, so 25 makes a cone 50
    // degrees wide.
    const float cosTheta = Random::Lerp(1.f, std::cos(half), _random.Value());
    const float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
    const float phi = _random.Value() * 2 * std::numbers::pi_v<float>;
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

void ParticleSystem::Emit(int count) {
    const std::size_t capacity = _positions.size();
    const bool world = _settings.simulationSpace == SimulationSpace::World;
    const Transform& t = GetTransform();
    const Vec3 origin = world ? t.Position() : Vec3{};
    // A world-space system carries its object's scale into what it emits (a local one gets it through the
    // renderer's local-to-world matrix).
    float scale = 1;
    if (world) {
        const Vec3 s = t.LossyScale();
        // One factor has to serve both speed and size, so the largest axis is taken regardless of
        // sign: a scale of (1, 2, -3) gives 3.
        scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    }
    for (int i = 0; i < count && _count < capacity; ++i, ++_count) {
        // The draws come in a fixed order: direction, speed, size, lifetime, then colour if it is
        // random. Reordering them changes what a given seed produces.
        Vec3 dir = RandomDirection();
        if (world)
            dir = t.TransformDirection(dir);
        const float speed = Random::Lerp(_settings.startSpeed.min, _settings.startSpeed.max, _random.Value());
        _positions[_count] = origin;
        _velocities[_count] = dir * (speed * scale);
        _sizes[_count] =
            Random::Lerp(_settings.startSize.min, _settings.startSize.max, _random.Value()) * scale;
        _lifetimes[_count] =
            Random::Lerp(_settings.startLifetime.min, _settings.startLifetime.max, _random.Value());
        _ages[_count] = 0;
        const StartColor& sc = _settings.startColor;
        _colors[_count] = sc.mode == ColorMode::Constant
                              ? sc.colorMin
                              : Color::Lerp(sc.colorMin, sc.colorMax, _random.Value());
    }
}

// The window excludes from and includes to, so a burst on the edge between two steps fires once.
// inclusive adds from itself, which a burst at time 0 needs. A burst at 0 with 3 cycles and
// interval 0.5 fires at 0, 0.5 and 1.
void ParticleSystem::EmitWindow(float from, float to, bool inclusive) {
    for (const Burst& b : _settings.bursts) {
        for (int k = 0; k < b.cycles; ++k) {
            const float at = b.time + static_cast<float>(k) * b.interval;
            if ((at > from || (inclusive && at == from)) && at <= to)
                Emit(b.count);
        }
    }
}

void ParticleSystem::Advance(float dt) {
    // Age, retire (swap with the last), move.
    const bool world = _settings.simulationSpace == SimulationSpace::World;
    const Vec3 gravity = kGravity * _settings.gravityModifier;
    // Local velocities need gravity in local axes, so that particles still fall towards world down
    // when the object is rotated.
    const Vec3 g = world ? gravity : GetTransform().InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < _count;) {
        _ages[i] += dt;
        if (_ages[i] >= _lifetimes[i]) {
            // The last live particle fills the gap and i stays put, because that particle has not
            // been aged yet in this step. With three alive and index 0 expiring, particle 2 moves
            // to slot 0 and is handled next.
            const std::size_t last = --_count;
            _positions[i] = _positions[last];
            _velocities[i] = _velocities[last];
            _sizes[i] = _sizes[last];
            _ages[i] = _ages[last];
            _lifetimes[i] = _lifetimes[last];
            _colors[i] = _colors[last];
            continue;
        }
        _velocities[i] += g * dt;
        _positions[i] += _velocities[i] * dt;
        ++i;
    }
    if (!_playing)
        return;

    const float duration = _settings.duration;
    float from = _time;
    float to = _time + dt;
    bool inclusive = _fresh;
    _fresh = false;
    // Fractions are carried between steps, or a low rate would never emit. At 10 per second and
    // steps of 0.016 s each adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    _rateCarry += _settings.rateOverTime * dt;
    const int rateCount = static_cast<int>(std::floor(_rateCarry));
    _rateCarry -= static_cast<float>(rateCount);
    Emit(rateCount);
    // Bursts, one window per cycle of the duration the step crossed (a few at most per frame).
    for (int guard = 0; guard < 8; ++guard) {
        if (to < duration) {
            EmitWindow(from, to, inclusive);
            _time = to;
            return;
        }
        EmitWindow(from, duration, inclusive);
        if (!_settings.looping) {
            _time = duration;
            _playing = false;
            return;
        }
        // The remainder runs on in the next cycle. With duration 5, a step from 4.9 to 5.2 covers
        // 4.9 to 5 first, then 0 to 0.2 with time 0 included.
        from = 0;
        to -= duration;
        inclusive = true;
    }
    // Reached when a single step spans eight or more durations; the time left over is dropped.
    _time = 0;
}

}  // namespace engine::fx
