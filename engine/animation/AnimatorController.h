#pragma once
// The data of an animation controller (content): parameters, states with clips, transitions on conditions.
// One layer. A transition from "" is an any-state transition (checked before the current state's own,
// never to the state that is already current). A transition needs conditions or an exit time; with both,
// both must hold. Transitions switch at once (duration is stored; states do not cross-fade).
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine::anim {

enum class ParameterType : std::uint8_t { Bool, Trigger, Float, Int };
enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultBool = false;
    float defaultFloat = 0;
    static void DescribeFields(FieldTable<AnimatorParameter>& f) {
        f.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("defaultBool", &AnimatorParameter::defaultBool)
            .Field("defaultFloat", &AnimatorParameter::defaultFloat);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    static void DescribeFields(FieldTable<AnimatorCondition>& f) {
        f.Field("parameter", &AnimatorCondition::parameter)
            .Field("mode", &AnimatorCondition::mode)
            .Field("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    std::string from;  // "" = any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0;
    static void DescribeFields(FieldTable<AnimatorTransition>& f) {
        f.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("duration", &AnimatorTransition::duration);
    }
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;  // a clip of the controller by name; "" = an empty state of 1 second
    float speed = 1;
    static void DescribeFields(FieldTable<AnimatorStateDef>& f) {
        f.Field("name", &AnimatorStateDef::name)
            .Field("clip", &AnimatorStateDef::clip)
            .Field("speed", &AnimatorStateDef::speed);
    }
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "" = the first state
    std::vector<AnimationClip> clips;

    // Empty when sound, else the first problem, naming the state, transition, clip or parameter.
    std::string Validate() const;

    static void DescribeFields(FieldTable<AnimatorController>& f) {
        f.Field("name", &AnimatorController::name)
            .Field("parameters", &AnimatorController::parameters)
            .Field("states", &AnimatorController::states)
            .Field("transitions", &AnimatorController::transitions)
            .Field("defaultState", &AnimatorController::defaultState)
            .Field("clips", &AnimatorController::clips);
    }
};

}  // namespace engine::anim

WC_ENUM_NAMES(engine::anim::ParameterType, {engine::anim::ParameterType::Bool, "Bool"},
              {engine::anim::ParameterType::Trigger, "Trigger"},
              {engine::anim::ParameterType::Float, "Float"}, {engine::anim::ParameterType::Int, "Int"});
WC_ENUM_NAMES(engine::anim::ConditionMode, {engine::anim::ConditionMode::If, "If"},
              {engine::anim::ConditionMode::IfNot, "IfNot"},
              {engine::anim::ConditionMode::Greater, "Greater"}, {engine::anim::ConditionMode::Less, "Less"},
              {engine::anim::ConditionMode::Equals, "Equals"},
              {engine::anim::ConditionMode::NotEqual, "NotEqual"});
