#pragma once
// Animation clips as content: keyframe curves on properties of the animated object or of a descendant
// (by "/"-path of child names, "" for the object itself), and events at times.
//
//   {"name": "Hide", "length": 0.5, "wrapMode": "Once",
//    "curves": [{"path": "Panel", "property": "canvasGroup.alpha", "keys": [{"time": 0, "value": 1},
//                                                                           {"time": 0.5, "value": 0}]}],
//    "events": [{"time": 0.5, "function": "DestroySelf"}]}
//
// Curves interpolate linearly between keys and hold the first/last value outside them; the "active" property
// steps (active while the value is >= 0.5). Events call, at their time, an action by name on the animated
// object: a callback set in code on the event, else every IAnimationEventReceiver component of the object.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/reflect/FieldTable.h"

namespace engine::anim {

enum class WrapMode : std::uint8_t { Default, Once, Loop, PingPong, ClampForever };

enum class AnimatedProperty : std::uint8_t {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    CanvasGroupAlpha,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active,
};

struct Keyframe {
    float time = 0;
    float value = 0;
    static void DescribeFields(FieldTable<Keyframe>& f) {
        f.Field("time", &Keyframe::time).Field("value", &Keyframe::value);
    }
};

struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    std::vector<Keyframe> keys;  // sorted by time (Validate says when not)

    float Evaluate(float time) const;
    static void DescribeFields(FieldTable<AnimationCurve>& f) {
        f.Field("path", &AnimationCurve::path)
            .Field("property", &AnimationCurve::property)
            .Field("keys", &AnimationCurve::keys);
    }
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    // Set by code: called instead of the receivers.
    std::function<void(const AnimationEvent&)> callback;

    static void DescribeFields(FieldTable<AnimationEvent>& f) {
        f.Field("time", &AnimationEvent::time)
            .Field("function", &AnimationEvent::function)
            .Field("stringParameter", &AnimationEvent::stringParameter)
            .Field("floatParameter", &AnimationEvent::floatParameter)
            .Field("intParameter", &AnimationEvent::intParameter);
    }
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    bool IsLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    // Empty when the clip is sound, else what is wrong ("clip \"Hide\": curve 2 keys are not in time order").
    std::string Validate() const;

    static void DescribeFields(FieldTable<AnimationClip>& f) {
        f.Field("name", &AnimationClip::name)
            .Field("length", &AnimationClip::length)
            .Field("wrapMode", &AnimationClip::wrapMode)
            .Field("curves", &AnimationClip::curves)
            .Field("events", &AnimationClip::events);
    }
};

// Implemented by components that serve animation events by name. Returns whether it handled the event.
class IAnimationEventReceiver {
    ENGINE_ROOT_INTERFACE(IAnimationEventReceiver)
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine::anim

WC_ENUM_NAMES(engine::anim::WrapMode, {engine::anim::WrapMode::Default, "Default"},
              {engine::anim::WrapMode::Once, "Once"}, {engine::anim::WrapMode::Loop, "Loop"},
              {engine::anim::WrapMode::PingPong, "PingPong"},
              {engine::anim::WrapMode::ClampForever, "ClampForever"});
WC_ENUM_NAMES(engine::anim::AnimatedProperty,
              {engine::anim::AnimatedProperty::LocalPositionX, "localPosition.x"},
              {engine::anim::AnimatedProperty::LocalPositionY, "localPosition.y"},
              {engine::anim::AnimatedProperty::LocalPositionZ, "localPosition.z"},
              {engine::anim::AnimatedProperty::LocalEulerX, "localEulerAngles.x"},
              {engine::anim::AnimatedProperty::LocalEulerY, "localEulerAngles.y"},
              {engine::anim::AnimatedProperty::LocalEulerZ, "localEulerAngles.z"},
              {engine::anim::AnimatedProperty::LocalScaleX, "localScale.x"},
              {engine::anim::AnimatedProperty::LocalScaleY, "localScale.y"},
              {engine::anim::AnimatedProperty::LocalScaleZ, "localScale.z"},
              {engine::anim::AnimatedProperty::AnchoredPositionX, "anchoredPosition.x"},
              {engine::anim::AnimatedProperty::AnchoredPositionY, "anchoredPosition.y"},
              {engine::anim::AnimatedProperty::SizeDeltaX, "sizeDelta.x"},
              {engine::anim::AnimatedProperty::SizeDeltaY, "sizeDelta.y"},
              {engine::anim::AnimatedProperty::CanvasGroupAlpha, "canvasGroup.alpha"},
              {engine::anim::AnimatedProperty::ColorR, "color.r"},
              {engine::anim::AnimatedProperty::ColorG, "color.g"},
              {engine::anim::AnimatedProperty::ColorB, "color.b"},
              {engine::anim::AnimatedProperty::ColorA, "color.a"},
              {engine::anim::AnimatedProperty::Active, "active"});
