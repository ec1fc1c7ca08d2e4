/*
 * Plays named clips on one object, keeping a state and a player for each clip at the same index of
 * two vectors. Clips given early wait in a list until BuildStates turns them into states, once;
 * later ones become states directly. Play rewinds one state and applies its pose at once, then
 * Advance moves the enabled states on, samples them and fires their events. Enabling registers the
 * component with the AnimationModule; disabling rewinds the states and removes it.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Runtime.h"

namespace engine::anim {

void Animation::BuildStates() {
    if (_built)
        return;
    // Set before the loop because AddClip tests it: while false, AddClip would put the clips back
    // into _clips instead of making states.
    _built = true;
    std::vector<AnimationClip> authored = std::move(_clips);
    _clips.clear();
    for (AnimationClip& clip : authored)
        AddClip(std::move(clip));
}

void Animation::AddClip(AnimationClip clip) {
    if (!_built) {
        _clips.push_back(std::move(clip));
        return;
    }
    _owned.push_back(std::make_unique<AnimationClip>(std::move(clip)));
    const AnimationClip* stored = _owned.back().get();
    AnimationState state;
    state.name = stored->name;
    state.clip = stored;
    state.wrapMode = stored->wrapMode;
    // State and player are added together so that one index serves both. The push may move
    // _states, so pointers and spans obtained earlier from State or States must not be used
    // afterwards.
    _states.push_back(std::move(state));
    _players.emplace_back();
    _players.back().Bind(stored, GetObject());
}

void Animation::OnEnabled() {
    BuildStates();
    AnimationModule::Of(GetRuntime()).Add(*this);
    if (_playAutomatically && !_states.empty())
        Play();
}

void Animation::OnDisabled() {
    for (AnimationState& s : _states) {
        s.enabled = false;
        s.time = 0;
    }
    // The module is looked up and tested for null, so disabling also works when the runtime has
    // none.
    if (auto* m = GetRuntime().FindModule<AnimationModule>())
        m->Remove(*this);
}

// When two states share a name, the earlier one is found.
AnimationState* Animation::State(std::string_view name) {
    BuildStates();
    for (AnimationState& s : _states) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool Animation::Play(std::string_view name, PlayMode) {
    BuildStates();
    // With neither a default clip nor a state the name stays empty, and the lookup below ends in
    // the warning.
    if (name.empty())
        name = _defaultClip.empty() && !_states.empty() ? std::string_view(_states.front().name)
                                                        : std::string_view(_defaultClip);
    AnimationState* target = State(name);
    if (!target) {
        GetRuntime().Log().Warning("Animation.Play: no clip named \"" + std::string(name) + "\"", this);
        return false;
    }
    // One layer: both modes stop every other state.
    for (AnimationState& s : _states) {
        if (&s != target) {
            s.enabled = false;
            s.time = 0;
        }
    }
    target->enabled = true;
    // Playing a state that is already running therefore starts it over.
    target->time = 0;
    const std::size_t index = static_cast<std::size_t>(target - _states.data());
    _players[index].Sample(StateClipTime(*target));
    // Play and Advance share this buffer, so it is emptied before each FireEvents call.
    _scratch.clear();
    _players[index].FireEvents(0, 0, true, *this, &_scratch);
    return true;
}

// No pose is applied here, so the object keeps the one last sampled.
void Animation::Stop() {
    for (AnimationState& s : _states) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

bool Animation::IsPlaying() const {
    for (const AnimationState& s : _states) {
        if (s.enabled)
            return true;
    }
    return false;
}

// Being const, this does not build the states; before the build the answer is false for any name.
bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& s : _states) {
        if (s.name == name)
            return s.enabled;
    }
    return false;
}

float Animation::StateClipTime(const AnimationState& s) const {
    if (!s.clip)
        return 0;
    AnimationClip view;  // wrap by the state's mode, which code may change from the clip's
    // Only these two values are copied, which spares copying the curves and leaves the shared
    // clip's own wrap mode alone.
    view.length = s.clip->length;
    view.wrapMode = s.wrapMode;
    return ClipPlayer::WrapTime(view, s.time);
}

void Animation::SampleAt(AnimationState& state, float normalizedTime) {
    // The index is worked out from the address, so state must be an element of _states, not a
    // copy. Its time and enabled flag are left as they are.
    const std::size_t index = static_cast<std::size_t>(&state - _states.data());
    if (index >= _states.size() || !state.clip)
        return;
    AnimationClip view;
    view.length = state.clip->length;
    view.wrapMode = state.wrapMode;
    _players[index].Sample(ClipPlayer::WrapTime(view, normalizedTime * state.Length()));
}

bool Animation::SampleAt(std::string_view name, float normalizedTime) {
    AnimationState* s = State(name);
    if (s)
        SampleAt(*s, normalizedTime);
    return s != nullptr;
}

void Animation::Advance(float dt) {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        AnimationState& s = _states[i];
        if (!s.enabled || !s.clip)
            continue;
        const float from = s.time;
        s.time += dt * s.speed;
        const float length = s.Length();
        const bool once = s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::Default;
        const bool ended = once && s.time >= length;
        // A Once state of length 1 at 0.95 with a step of 0.1 reaches 1.05 and is cut back to 1,
        // so the end pose is sampled before the state is switched off below. Loop and PingPong
        // times keep growing past the length; StateClipTime folds them for the pose, while
        // FireEvents gets the unfolded range.
        if (ended || s.wrapMode == WrapMode::ClampForever)
            s.time = std::min(s.time, length);
        _players[i].Sample(StateClipTime(s));
        _scratch.clear();
        _players[i].FireEvents(from, s.time, false, *this, &_scratch);
        for (const std::string& fn : _scratch)
            GetRuntime().Log().Warning("animation event \"" + fn + "\" has no receiver", this);
        // An event callback may have added a clip and moved _states, which would leave s dangling,
        // so the state is reached by index again.
        if (ended && i < _states.size()) {
            _states[i].enabled = false;
            _states[i].time = 0;
        }
    }
}

void Animation::DescribeFields(FieldTable<Animation>& f) {
    // States and players are left out, since BuildStates makes them from the clips.
    f.Field("clips", &Animation::_clips)
        .Field("defaultClip", &Animation::_defaultClip)
        .Field("playAutomatically", &Animation::_playAutomatically);
}

}  // namespace engine::anim
