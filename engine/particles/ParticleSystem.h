#pragma once
// A CPU-simulated particle system. The renderer reads the live particles (Positions, Sizes, Colors; in
// world space or in the system's local space, see Space()).
//
// Time: a play runs for `duration` seconds (then again if looping), emitting `rateOverTime` particles per
// second plus the bursts at their times. Particles live `startLifetime` seconds, start with `startSpeed`
// along a random direction in a cone of `coneAngle` degrees around the system's local up axis, fall by
// gravity x gravityModifier, and keep their start size and colour (constant or a random blend between two
// colours). Emission happens only in the frame update (phase 6): Play() arms the system, so settings made
// right after Play (such as a start colour on a freshly spawned effect) apply to its first burst.
//
// Activation: with playOnAwake every enable plays again from the start, so a pooled effect plays each time
// it is spawned; a disable clears its particles. Child systems (ParticleSystem components below this
// object) follow Play/Stop/Clear when asked withChildren, and IsAlive(withChildren) counts them.
//
// Memory: particle arrays have the capacity maxParticles, reserved when the system wakes; emission beyond it
// is dropped. Nothing is allocated per frame. Random: each system has its own seedable generator (seed from
// `randomSeed`, or from the component's creation order when 0) so runs are repeatable.
#include <span>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/random/Random.h"
#include "engine/reflect/FieldTable.h"

namespace engine::fx {

enum class SimulationSpace : std::uint8_t { Local, World };
enum class ColorMode : std::uint8_t { Constant, RandomBetweenTwoColors };
enum class StopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };

// A value drawn uniformly between min and max at emission (constant when they are equal).
struct FloatRange {
    float min = 0, max = 0;
    static void DescribeFields(FieldTable<FloatRange>& f) {
        f.Field("min", &FloatRange::min).Field("max", &FloatRange::max);
    }
};

struct StartColor {
    ColorMode mode = ColorMode::Constant;
    Color colorMin = Color::White();  // the constant colour in Constant mode
    Color colorMax = Color::White();
    static void DescribeFields(FieldTable<StartColor>& f) {
        f.Field("mode", &StartColor::mode)
            .Field("colorMin", &StartColor::colorMin)
            .Field("colorMax", &StartColor::colorMax);
    }
};

struct Burst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    static void DescribeFields(FieldTable<Burst>& f) {
        f.Field("time", &Burst::time)
            .Field("count", &Burst::count)
            .Field("cycles", &Burst::cycles)
            .Field("interval", &Burst::interval);
    }
};

struct ParticleSettings {
    float duration = 5;
    bool looping = true;
    FloatRange startLifetime{5, 5};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    StartColor startColor;
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    float coneAngle = 25;
    std::uint64_t randomSeed = 0;

    // Empty when sound, else what is wrong ("maxParticles must be >= 0, got -1").
    std::string Validate() const;
    static void DescribeFields(FieldTable<ParticleSettings>& f);
};

class ParticleSystem : public Component, public anim::IAnimated {
    ENGINE_TYPE(ParticleSystem, Component)

public:
    static constexpr Vec3 kGravity{0, -9.81f, 0};

    void Awake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Advance(float dt) override;

    const ParticleSettings& Settings() const { return _settings; }
    // Changes apply from the next emission; a new maxParticles re-reserves the arrays (a set-up action).
    void SetSettings(const ParticleSettings& s);
    void SetStartColor(Color c) {
        _settings.startColor.mode = ColorMode::Constant;
        _settings.startColor.colorMin = c;
    }
    void SetStartColors(Color a, Color b) {
        _settings.startColor = {ColorMode::RandomBetweenTwoColors, a, b};
    }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (into the free capacity).
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing; }
    bool IsStopped() const { return !_playing && _count == 0; }
    // Emitting or particles left (in itself, or in any child system with withChildren).
    bool IsAlive(bool withChildren = true) const;
    float Time() const { return _time; }

    // --- for the renderer -------------------------------------------------------------------------------
    std::size_t ParticleCount() const { return _count; }
    SimulationSpace Space() const { return _settings.simulationSpace; }
    std::span<const Vec3> Positions() const { return {_positions.data(), _count}; }
    std::span<const float> Sizes() const { return {_sizes.data(), _count}; }
    std::span<const Color> Colors() const { return {_colors.data(), _count}; }
    std::span<const float> Ages() const { return {_ages.data(), _count}; }
    std::span<const float> Lifetimes() const { return {_lifetimes.data(), _count}; }

    static void DescribeFields(FieldTable<ParticleSystem>& f);

private:
    template <class F>
    void ForEachSystem(bool withChildren, F&& fn);
    void Reserve();
    void Restart();
    void EmitWindow(float from, float to, bool inclusive);
    Vec3 RandomDirection();

    ParticleSettings _settings;
    Random _random{std::uint64_t{1}};
    bool _playing = false;
    bool _fresh = true;  // the first update of a play includes time 0
    float _time = 0;
    float _rateCarry = 0;
    std::size_t _count = 0;
    std::vector<Vec3> _positions, _velocities;
    std::vector<float> _sizes, _ages, _lifetimes;
    std::vector<Color> _colors;
};

}  // namespace engine::fx

WC_ENUM_NAMES(engine::fx::SimulationSpace, {engine::fx::SimulationSpace::Local, "Local"},
              {engine::fx::SimulationSpace::World, "World"});
WC_ENUM_NAMES(engine::fx::ColorMode, {engine::fx::ColorMode::Constant, "Constant"},
              {engine::fx::ColorMode::RandomBetweenTwoColors, "RandomBetweenTwoColors"});
