/*
 * Runs a controller's states on one object. Restart loads the parameter defaults and enters the
 * starting state, Enter binds that state's clip to the object, and the animation module then calls
 * Advance each frame to move time, pose the object, test transitions and fire events. The setters
 * write into _parameters, which Holds reads during Advance, so a changed parameter can switch
 * states at the next Advance, not inside the setter.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine::anim {

std::int32_t StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) {
        crc ^= static_cast<std::uint8_t>(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<std::int32_t>(crc ^ 0xFFFFFFFFu);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    if (IsActiveAndEnabled())
        Restart();
}

void Animator::OnEnabled() {
    // The authored controller is copied only while none is set, so one given through SetController
    // wins and later enables reuse the first copy.
    if (!_controller && !_authored.states.empty())
        _controller = std::make_shared<const AnimatorController>(_authored);
    Restart();
    AnimationModule::Of(GetRuntime()).Add(*this);
}

void Animator::OnDisabled() {
    if (auto* m = GetRuntime().FindModule<AnimationModule>())
        m->Remove(*this);
}

void Animator::Restart() {
    _parameters.clear();
    _stateHashes.clear();
    _state = -1;
    if (!_controller)
        return;
    // Hashes and parameter values are stored in controller order; lookups use one index for both
    // lists, so the orders must stay equal.
    for (const AnimatorStateDef& s : _controller->states)
        _stateHashes.emplace_back(StringToHash(s.name), StringToHash("Base Layer." + s.name));
    // Every type is kept as a float. An Int starts from defaultFloat, and a Trigger from
    // defaultBool, so it can start set.
    for (const AnimatorParameter& p : _controller->parameters)
        _parameters.push_back({p.type == ParameterType::Float || p.type == ParameterType::Int
                                   ? p.defaultFloat
                                   : (p.defaultBool ? 1.f : 0.f)});
    int initial = _controller->defaultState.empty() ? 0 : FindState(_controller->defaultState);
    // An empty defaultState yields 0 even when there are no states, so the list is checked too
    // before Enter indexes it.
    if (initial < 0 || _controller->states.empty()) {
        Warn("animator controller \"" + _controller->name + "\" has no default state");
        return;
    }
    Enter(initial, 0);
}

void Animator::Warn(const std::string& text) const {
    if (_logWarnings)
        GetRuntime().Log().Warning(text, this);
}

// Float and Int count as one kind, which lets SetInteger go through SetFloat; Bool and Trigger
// must match exactly. A name of the wrong kind gets the same warning as a missing one.
int Animator::FindParameter(std::string_view name, ParameterType expected) const {
    if (_controller) {
        for (std::size_t i = 0; i < _controller->parameters.size(); ++i) {
            const AnimatorParameter& p = _controller->parameters[i];
            if (p.name != name)
                continue;
            const bool numeric = p.type == ParameterType::Float || p.type == ParameterType::Int;
            const bool wantNumeric = expected == ParameterType::Float || expected == ParameterType::Int;
            if (numeric == wantNumeric &&
                (numeric || (p.type == ParameterType::Trigger) == (expected == ParameterType::Trigger)))
                return static_cast<int>(i);
        }
    }
    Warn("Parameter '" + std::string(name) + "' does not exist.");
    return -1;
}

int Animator::FindState(std::string_view name) const {
    if (!_controller)
        return -1;
    for (std::size_t i = 0; i < _controller->states.size(); ++i) {
        if (_controller->states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const AnimationClip* Animator::ClipOf(int state) const {
    const std::string& clip = _controller->states[static_cast<std::size_t>(state)].clip;
    for (const AnimationClip& c : _controller->clips) {
        if (c.name == clip)
            return &c;
    }
    return nullptr;
}

// The result is above 0 in every case, because callers divide by it to normalize time.
float Animator::StateLength(int state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip && clip->length > 0 ? clip->length : 1.f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = FindParameter(name, ParameterType::Bool); i >= 0)
        _parameters[static_cast<std::size_t>(i)].value = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name, ParameterType::Bool);
    return i >= 0 && _parameters[static_cast<std::size_t>(i)].value != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = FindParameter(name, ParameterType::Float); i >= 0)
        _parameters[static_cast<std::size_t>(i)].value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = FindParameter(name, ParameterType::Float);
    return i >= 0 ? _parameters[static_cast<std::size_t>(i)].value : 0.f;
}

// The value stays 1 until a transition conditioned on it fires, ResetTrigger clears it or Restart
// reloads the defaults.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = FindParameter(name, ParameterType::Trigger); i >= 0)
        _parameters[static_cast<std::size_t>(i)].value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = FindParameter(name, ParameterType::Trigger); i >= 0)
        _parameters[static_cast<std::size_t>(i)].value = 0;
}

// state must be a valid index, since StateLength and ClipOf index the list unchecked.
// normalizedTime is a fraction of the length: 0.5 in a 2 second state starts at 1 second.
void Animator::Enter(int state, float normalizedTime) {
    _state = state;
    _time = normalizedTime * StateLength(state);
    // Makes the next Advance include events placed exactly at the start time, which its window
    // otherwise leaves out.
    _freshState = true;
    _scratch.clear();
    _player.Bind(ClipOf(state), GetObject(), &_scratch);
    for (const std::string& path : _scratch)
        Warn("animator: no object at path \"" + path + "\" for state \"" +
             _controller->states[static_cast<std::size_t>(state)].name + "\"");
    if (const AnimationClip* clip = _player.Clip())
        _player.Sample(ClipPlayer::WrapTime(*clip, _time));
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = FindState(stateName);
    if (state < 0) {
        Warn("Animator.Play: state \"" + std::string(stateName) + "\" does not exist");
        return;
    }
    Enter(state, normalizedTime);
}

bool Animator::Holds(const AnimatorTransition& t, float previous, float now) const {
    if (t.hasExitTime) {
        const AnimationClip* clip = ClipOf(_state);
        const bool loop = clip && clip->IsLooping();
        if (loop && t.exitTime < 1) {
            // Once per loop, when the fractional time passes the exit time.
            if (std::floor(now - t.exitTime) <= std::floor(previous - t.exitTime) &&
                !(previous == 0 && now >= t.exitTime))
                return false;
        } else if (now < t.exitTime) {
            // Once the exit time is reached this no longer blocks, so unlike the looping case the
            // conditions may come true on a later frame.
            return false;
        }
    }
    for (const AnimatorCondition& c : t.conditions) {
        int index = -1;
        for (std::size_t i = 0; i < _controller->parameters.size(); ++i) {
            if (_controller->parameters[i].name == c.parameter)
                index = static_cast<int>(i);
        }
        if (index < 0)
            return false;
        const float v = _parameters[static_cast<std::size_t>(index)].value;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!_controller || _state < 0)
        return;
    const AnimatorStateDef& def = _controller->states[static_cast<std::size_t>(_state)];
    const float length = StateLength(_state);
    const float previousTime = _time;
    const bool fresh = _freshState;
    _freshState = false;
    // With dt 0.02, _speed 2 and a state speed of 0.5, time moves by 0.02 seconds. It is left
    // unwrapped so that loop crossings remain visible below.
    _time += dt * _speed * def.speed;

    // The frame's pose of the current state comes first, so a state that ends into a transition shows its
    // last pose (the next state may animate other properties or none).
    if (const AnimationClip* clip = _player.Clip())
        _player.Sample(ClipPlayer::WrapTime(*clip, _time));
    const std::string& current = def.name;
    const float previousNormalized = previousTime / length;
    const float normalized = _time / length;
    // Pass 0 takes the any-state transitions and pass 1 those leaving the current state, each in
    // controller order; the first that holds ends the search.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : _controller->transitions) {
            const bool any = t.from.empty();
            // An any-state transition into the current state is skipped, or a Bool that stays true
            // would restart the state every frame. One that names the state as both from and to is
            // allowed.
            if ((pass == 0) != any || (!any && t.from != current) || (any && t.to == current))
                continue;
            if (!Holds(t, previousNormalized, normalized))
                continue;
            // Consume the triggers the transition used.
            for (const AnimatorCondition& c : t.conditions) {
                // Triggers are cleared before the events fire, so a handler that sets the same
                // trigger again leaves it set for the next state.
                for (std::size_t i = 0; i < _controller->parameters.size(); ++i) {
                    if (_controller->parameters[i].name == c.parameter &&
                        _controller->parameters[i].type == ParameterType::Trigger)
                        _parameters[i].value = 0;
                }
            }
            // The frame's events of the old state up to the switch still happen.
            _scratch.clear();
            _player.FireEvents(previousTime, _time, fresh, *this, &_scratch);
            // t.to must name an existing state. The new state starts at 0; time left over from
            // this step is not carried into it.
            Enter(FindState(t.to), 0);
            return;
        }
    }
    if (_player.Clip()) {
        _scratch.clear();
        _player.FireEvents(previousTime, _time, fresh, *this, &_scratch);
        for (const std::string& fn : _scratch)
            Warn("animation event \"" + fn + "\" has no receiver");
    }
}

// The layer argument is ignored. Without a current state the struct's defaults come back, with
// length 0.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!_controller || _state < 0)
        return info;
    const AnimatorStateDef& def = _controller->states[static_cast<std::size_t>(_state)];
    const AnimationClip* clip = ClipOf(_state);
    info.shortNameHash = _stateHashes[static_cast<std::size_t>(_state)].first;
    info.fullPathHash = _stateHashes[static_cast<std::size_t>(_state)].second;
    info.length = StateLength(_state);
    info.normalizedTime = _time / info.length;
    info.speed = def.speed;
    info.speedMultiplier = _speed;
    info.loop = clip && clip->IsLooping();
    return info;
}

// Only layer 0 exists. A state named Idle matches the hash of "Idle" and of "Base Layer.Idle".
bool Animator::HasState(int layer, std::int32_t hash) const {
    if (layer != 0 || !_controller)
        return false;
    if (_stateHashes.size() != _controller->states.size()) {
        // Asked before the animator was enabled: hash on the fly.
        for (const AnimatorStateDef& s : _controller->states) {
            if (StringToHash(s.name) == hash || StringToHash("Base Layer." + s.name) == hash)
                return true;
        }
        return false;
    }
    for (const auto& [shortHash, fullHash] : _stateHashes) {
        if (shortHash == hash || fullHash == hash)
            return true;
    }
    return false;
}

// The names are views into the controller's clips, so the result must not outlive the controller.
std::vector<ClipInfo> Animator::Clips() const {
    std::vector<ClipInfo> out;
    if (_controller) {
        for (const AnimationClip& c : _controller->clips)
            out.push_back({c.name, c.length});
    }
    return out;
}

void Animator::DescribeFields(FieldTable<Animator>& f) {
    // Content fills _authored, not _controller; OnEnabled makes the copy that is played.
    f.Field("controller", &Animator::_authored)
        .Field("speed", &Animator::_speed)
        .Field("logWarnings", &Animator::_logWarnings);
}

}  // namespace engine::anim
