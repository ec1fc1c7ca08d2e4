#pragma once
// An animation controller component: runs an AnimatorController's state machine on its object.
//
// Enabling (re)starts it: parameters take their defaults and the default state starts at time 0 (its pose
// sampled at once). Each frame in phase 6: the state's time advances by dt x speed x state speed; then the
// first transition whose conditions hold fires (any-state transitions first); then the pose is sampled and
// the events the frame crossed are fired. Triggers stay set until a transition consumes them or
// ResetTrigger. Normalized time is not wrapped (1.5 = one loop and a half, or past the end of a one-shot).
// Warnings (unknown parameter, unknown state, unhandled event) go to the log unless logWarnings is off.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine::anim {

// CRC-32 (IEEE) of the UTF-8 bytes, as a signed 32-bit value: stable across runs and platforms.
std::int32_t StringToHash(std::string_view name);

struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;
    std::int32_t fullPathHash = 0;  // of "Base Layer.<name>"
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;  // the state's speed
    float speedMultiplier = 1;
    bool loop = false;
    bool IsName(std::string_view name) const {
        const std::int32_t h = StringToHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
};

struct ClipInfo {
    std::string_view name;
    float length;
};

class Animator : public Component, public IAnimated {
    ENGINE_TYPE(Animator, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;
    void Advance(float dt) override;

    // The controller is shared between animators that use the same content.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    bool LogWarnings() const { return _logWarnings; }
    void SetLogWarnings(bool v) { _logWarnings = v; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Switches to the state now (time 0); a warning and nothing else for an unknown name.
    void Play(std::string_view stateName, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(int layer, std::int32_t stateHash) const;
    std::vector<ClipInfo> Clips() const;
    bool IsInTransition(int) const { return false; }

    static void DescribeFields(FieldTable<Animator>& f);

private:
    struct ParameterValue {
        float value = 0;  // bools and triggers as 0/1
    };
    int FindParameter(std::string_view name, ParameterType expected) const;
    int FindState(std::string_view name) const;
    const AnimationClip* ClipOf(int state) const;
    float StateLength(int state) const;
    bool Holds(const AnimatorTransition& t, float previousNormalized, float normalized) const;
    void Enter(int state, float normalizedTime);
    void Warn(const std::string& text) const;
    void Restart();

    std::shared_ptr<const AnimatorController> _controller;
    AnimatorController _authored;  // a controller read from content with the animator
    float _speed = 1;
    bool _logWarnings = true;

    std::vector<ParameterValue> _parameters;
    // Per state: the short-name and full-path hashes (queried every frame by GUI code; computed once).
    std::vector<std::pair<std::int32_t, std::int32_t>> _stateHashes;
    int _state = -1;
    float _time = 0;
    bool _freshState = true;
    ClipPlayer _player;
    std::vector<std::string> _scratch;
};

}  // namespace engine::anim
