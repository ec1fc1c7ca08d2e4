#pragma once
// The legacy clip component: named clip states in a fixed order (the order of its clips), played by name.
//
// Each state has a length, time, normalized time, weight, speed, wrap mode and an enabled switch (enabled =
// playing). Play(name) rewinds that state and plays it; with StopSameLayer or StopAll every other state stops
// (there is one layer, so both modes stop the others). Each frame in phase 6 the playing states advance by
// dt x speed and apply their pose; a Once/Default state stops at its end (after applying the end pose and
// firing its end events), ClampForever holds its last pose and keeps playing, Loop and PingPong repeat.
// SampleAt applies a state's pose at a normalized time without playing it.
// With playAutomatically the default clip (the first when none is named) plays on every enable.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine::anim {

enum class PlayMode : std::uint8_t { StopSameLayer, StopAll };

struct AnimationState {
    std::string name;
    const AnimationClip* clip = nullptr;
    float time = 0;
    float weight = 1;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;

    float Length() const { return clip ? clip->length : 0; }
    float NormalizedTime() const { return Length() > 0 ? time / Length() : 0; }
    void SetNormalizedTime(float t) { time = t * Length(); }
};

class Animation : public Component, public IAnimated {
    ENGINE_TYPE(Animation, Component)

public:
    void Awake() override { BuildStates(); }
    void OnEnabled() override;
    void OnDisabled() override;
    void Advance(float dt) override;

    // Adds a clip (before or after activation); its state goes last.
    void AddClip(AnimationClip clip);
    std::span<AnimationState> States() { return _states; }
    AnimationState* State(std::string_view name);
    std::size_t ClipCount() const { return _clips.size(); }

    // False (and a warning) for an unknown name. An empty name plays the default clip.
    bool Play(std::string_view name = {}, PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    void SampleAt(AnimationState& state, float normalizedTime);
    bool SampleAt(std::string_view name, float normalizedTime);

    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool v) { _playAutomatically = v; }

    static void DescribeFields(FieldTable<Animation>& f);

private:
    void BuildStates();
    float StateClipTime(const AnimationState& s) const;

    std::vector<AnimationClip> _clips;
    std::string _defaultClip;
    bool _playAutomatically = true;
    // Clips live in a stable place: states and players point at them.
    std::vector<std::unique_ptr<AnimationClip>> _owned;
    std::vector<AnimationState> _states;
    std::vector<ClipPlayer> _players;
    std::vector<std::string> _scratch;
    bool _built = false;
};

}  // namespace engine::anim

WC_ENUM_NAMES(engine::anim::PlayMode, {engine::anim::PlayMode::StopSameLayer, "StopSameLayer"},
              {engine::anim::PlayMode::StopAll, "StopAll"});
