/*
 * Both play methods look up a clip state and pass it to StartClip, which works out the frame count
 * and samples frame 0. Update then counts unscaled time down and advances one frame per step until
 * the last frame has passed, when it clears the clip and reports the finish. A non-null _clipState
 * is what marks a clip as running. Awake must come first, since without the animation component no
 * state is found.
 */
#include "gui/GentleAnimation.h"

#include <cmath>

#include "core/OrvelLog.h"
#include "engine/animation/Animation.h"
#include "engine/core/Runtime.h"
#include "gameplay/helpers/AnimationExtensions.h"

namespace Orvel::Utils {

void GentleAnimation::Awake() {
    _animation = engine::Handle<engine::anim::Animation>(GetComponent<engine::anim::Animation>());
}

void GentleAnimation::Play(std::string_view clipName, ClipCallback onFinish) {
    auto* animation = _animation.Get();
    StartClip(animation ? animation->State(clipName) : nullptr, std::move(onFinish));
}

void GentleAnimation::PlayClipByIndex(int index, ClipCallback onFinish) {
    auto* animation = _animation.Get();
    StartClip(animation ? AnimationExtensions::GetClipByIndex(*animation, index) : nullptr,
              std::move(onFinish));
}

void GentleAnimation::StartClip(engine::anim::AnimationState* state, ClipCallback onFinish) {
    // With no state the finish is reported at once with an empty name, and a clip already being
    // stepped carries on. Callers that chain on onFinish are therefore not left waiting.
    if (!state) {
        if (onFinish)
            onFinish(std::string());
        return;
    }
    _currentFrame = 0;
    _clipState = state;
    _clipName = state->name;
    const float length = state->Length();
    // A clip of 0.25 s gives floor(7.5) = 7, so frames 0 to 7 are sampled and the step to frame 8
    // finishes it.
    _framesCount = static_cast<int>(std::floor(length / _cFpsFrameRate));
    _changeFrameDuration = _cFpsFrameRate;
    _onFinish = std::move(onFinish);
    SampleAnimFrame();
}

void GentleAnimation::SampleAnimFrame() {
    auto* animation = _animation.Get();
    if (!_clipState || !animation) {
        OrvelLog::LogWarning("Call SampleAnimFrame before initialization", this);
        return;
    }
    // A clip shorter than one frame has a single frame, shown at its end.
    const float normalized =
        _framesCount > 0 ? static_cast<float>(_currentFrame) / static_cast<float>(_framesCount) : 1.f;
    _clipState->SetNormalizedTime(normalized);
    _clipState->enabled = true;
    _clipState->weight = 1;
    animation->SampleAt(*_clipState, normalized);
    _clipState->enabled = false;
}

void GentleAnimation::Update() {
    if (!_clipState)
        return;
    const auto& time = GetRuntime().Time();
    _changeFrameDuration -= static_cast<float>(time.UnscaledDeltaTime());
    // Steps when the time left is within half an update, as waiting would overshoot by more. At 40
    // updates per second, one update of 0.025 s leaves about 0.008 s, which is under 0.0125, so
    // the step happens now.
    if (_changeFrameDuration > static_cast<float>(time.SmoothDeltaTime()) * 0.5f)
        return;
    ++_currentFrame;
    _changeFrameDuration = _cFpsFrameRate;
    if (_currentFrame > _framesCount) {
        // Cleared before the callback, which may start the next clip at once.
        const std::string name = _clipName;
        ClipCallback onFinish = std::move(_onFinish);
        _onFinish = {};
        _clipState = nullptr;
        if (onFinish)
            onFinish(name);
        return;
    }
    SampleAnimFrame();
    // The division is sound because _currentFrame is at least 1 here and not above _framesCount; a
    // clip with 0 frames has already finished above.
    const float progress = static_cast<float>(_currentFrame) / static_cast<float>(_framesCount);
    if (_onPercentPlayed && _onPercentPlayedValue <= progress) {
        // Moved out before the call, so it fires once and may register a successor.
        ClipCallback callback = std::move(_onPercentPlayed);
        _onPercentPlayed = {};
        callback(_clipName);
    }
}

void GentleAnimation::Stop() {
    _clipState = nullptr;
    _onFinish = {};
    _onPercentPlayed = {};
}

void GentleAnimation::SetOnPercentPlayed(ClipCallback onPercentPlayed, float onPercentPlayedValue) {
    _onPercentPlayed = std::move(onPercentPlayed);
    _onPercentPlayedValue = onPercentPlayedValue;
}

// Keeps _animation, which only Awake looks up, so a pooled instance can play again after being
// unspawned.
void GentleAnimation::Reset() {
    _clipState = nullptr;
    _clipName.clear();
    _framesCount = 0;
    _currentFrame = 0;
    _changeFrameDuration = 0;
    _onFinish = {};
    _onPercentPlayed = {};
    _onPercentPlayedValue = 0;
}

}  // namespace Orvel::Utils
