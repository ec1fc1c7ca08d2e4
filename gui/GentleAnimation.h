#pragma once
// Steps a clip of the legacy animation component on the same object frame by frame at 30 frames per second
// of unscaled time, instead of letting it play: each step samples one pose (the state is enabled at weight 1,
// applied once and disabled again), so the cost is one pose per 1/30 s and the clip runs while the game is
// paused. A slow frame rate slows the clip down rather than skipping frames (time overshoot is dropped).
//
// A clip of length L has floor(L / (1/30)) frames after frame 0; frames 0..count are sampled, the last at
// normalized time 1, and onFinish runs on the step after the last frame.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "gui/pool/IPoolable.h"

namespace engine::anim {
class Animation;
struct AnimationState;
}  // namespace engine::anim

namespace Orvel::Utils {

class GentleAnimation : public engine::Component, public Orvel::Gui::GuiPool::IPoolable {
    ENGINE_TYPE(GentleAnimation, engine::Component, Orvel::Gui::GuiPool::IPoolable)

public:
    using ClipCallback = std::function<void(const std::string&)>;
    static constexpr float _cFpsFrameRate = 0.033333335f;

    void Awake() override;
    void Update() override;
    void OnDestroyed() override { Reset(); }

    void Play(std::string_view clipName, ClipCallback onFinish);
    void PlayClipByIndex(int index, ClipCallback onFinish);
    // Clears the clip and both callbacks without calling them.
    void Stop();
    // Calls `onPercentPlayed` once, on the first step whose progress reaches `onPercentPlayedValue`.
    void SetOnPercentPlayed(ClipCallback onPercentPlayed, float onPercentPlayedValue);
    void Dispose() { Reset(); }
    void OnSpawn() override {}
    void OnUnspawn() override { Reset(); }

    // For tests and diagnostics.
    int FramesCount() const { return _framesCount; }
    int CurrentFrame() const { return _currentFrame; }
    bool IsPlaying() const { return _clipState != nullptr; }

    static void DescribeFields(engine::FieldTable<GentleAnimation>&) {}

private:
    void StartClip(engine::anim::AnimationState* state, ClipCallback onFinish);
    void SampleAnimFrame();
    void Reset();

    engine::Handle<engine::anim::Animation> _animation;
    engine::anim::AnimationState* _clipState = nullptr;  // owned by _animation, which outlives its use here
    std::string _clipName;
    int _framesCount = 0;
    int _currentFrame = 0;
    float _changeFrameDuration = 0;
    ClipCallback _onFinish;
    ClipCallback _onPercentPlayed;
    float _onPercentPlayedValue = 0;
};

}  // namespace Orvel::Utils
