/*
 * Applies a clip to a scene object and its descendants and delivers the clip's events. Bind
 * resolves each curve's path to an object once, so Sample can evaluate the curves and write their
 * values without searching again. Sample expects a time already passed through WrapTime, while
 * FireEvents takes the unwrapped times before and after a step, because it needs to see how many
 * loops were crossed.
 */
#include "engine/animation/ClipPlayer.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::anim {

// _bound keeps pointers to the clip's curves, so the clip must stay alive and its curve list
// unchanged until the next Bind. A curve without a target is skipped; the others still play.
void ClipPlayer::Bind(const AnimationClip* clip, SceneObject& root, std::vector<std::string>* missing) {
    _clip = clip;
    _root = Handle<SceneObject>(&root);
    _bound.clear();
    if (!clip)
        return;
    for (const AnimationCurve& curve : clip->curves) {
        SceneObject* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (!target) {
            if (missing)
                missing->push_back(curve.path);
            continue;
        }
        _bound.push_back({&curve, Handle<SceneObject>(target)});
    }
}

float ClipPlayer::WrapTime(const AnimationClip& clip, float t) {
    const float length = clip.length;
    if (length <= 0)
        return 0;
    switch (clip.wrapMode) {
        case WrapMode::Loop:
            // The second fmod brings negative times into range: with length 2, 5 gives 1 and -0.5
            // gives 1.5.
            return std::fmod(std::fmod(t, length) + length, length);
        case WrapMode::PingPong: {
            // One period is a run forward and back: with length 2, time 3 lies on the way back and
            // gives 4 - 3 = 1.
            const float period = std::fmod(std::fmod(t, 2 * length) + 2 * length, 2 * length);
            return period <= length ? period : 2 * length - period;
        }
        default:
            return std::clamp(t, 0.f, length);
    }
}

namespace {
void Apply(SceneObject& o, AnimatedProperty p, float v) {
    Transform& t = o.GetTransform();
    auto setAxis = [](Vec3 vec, int axis, float value) {
        vec[axis] = value;
        return vec;
    };
    switch (p) {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ:
            // The offsets 0, 3 and 6 turn the enum value into an axis, so LocalEulerY must be 4 to
            // give axis 1. Reordering the enum would write the wrong axis. The other two axes are
            // read back and kept.
            t.SetLocalPosition(setAxis(t.LocalPosition(), static_cast<int>(p) - 0, v));
            return;
        case AnimatedProperty::LocalEulerX:
        case AnimatedProperty::LocalEulerY:
        case AnimatedProperty::LocalEulerZ:
            t.SetLocalEulerAngles(setAxis(t.LocalEulerAngles(), static_cast<int>(p) - 3, v));
            return;
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ:
            t.SetLocalScale(setAxis(t.LocalScale(), static_cast<int>(p) - 6, v));
            return;
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY:
            if (auto* rect = ui::RectOf(o)) {
                Vec2 a = rect->AnchoredPosition();
                (p == AnimatedProperty::AnchoredPositionX ? a.x : a.y) = v;
                rect->SetAnchoredPosition(a);
            }
            return;
        case AnimatedProperty::SizeDeltaX:
        case AnimatedProperty::SizeDeltaY:
            if (auto* rect = ui::RectOf(o)) {
                Vec2 s = rect->SizeDelta();
                (p == AnimatedProperty::SizeDeltaX ? s.x : s.y) = v;
                rect->SetSizeDelta(s);
            }
            return;
        case AnimatedProperty::CanvasGroupAlpha:
            if (auto* group = o.GetComponent<ui::CanvasGroup>())
                group->SetAlpha(v);
            return;
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA:
            if (auto* graphic = o.GetComponent<ui::Graphic>()) {
                Color c = graphic->GetColor();
                float* channels[] = {&c.r, &c.g, &c.b, &c.a};
                *channels[static_cast<int>(p) - static_cast<int>(AnimatedProperty::ColorR)] = v;
                graphic->SetColor(c);
            }
            return;
        case AnimatedProperty::Active:
            o.SetActive(v >= 0.5f);
            return;
    }
}
}  // namespace

void ClipPlayer::Sample(float t) {
    // Curves are applied in clip order, so the later of two curves on the same property wins.
    for (const Bound& b : _bound) {
        if (SceneObject* target = b.target.Get())
            Apply(*target, b.curve->property, b.curve->Evaluate(t));
    }
}

void ClipPlayer::Dispatch(const AnimationEvent& e, Component& owner, std::vector<std::string>* unhandled) {
    Runtime& runtime = owner.GetRuntime();
    if (e.callback) {
        try {
            e.callback(e);
        } catch (...) {
            runtime.ReportException(std::current_exception(), &owner);
        }
        return;
    }
    SceneObject* root = _root.Get();
    if (!root)
        return;
    bool handled = false;
    Handle<SceneObject> guard(root);
    // A receiver may destroy the object or change its components, so the handle and the size are
    // tested again on every step.
    for (std::size_t i = 0; guard && i < root->Components().size(); ++i) {
        Component* c = root->Components()[i].get();
        auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
        if (!receiver || !c->IsActiveAndEnabled())
            continue;
        try {
            // The call stands left of || so that every enabled receiver gets the event, even after
            // one has handled it.
            handled = receiver->OnAnimationEvent(e) || handled;
        } catch (...) {
            // A receiver that threw did exist, so the event is not listed as unhandled.
            handled = true;
            runtime.ReportException(std::current_exception(), c);
        }
    }
    if (!handled && unhandled)
        unhandled->push_back(e.function);
}

void ClipPlayer::FireEvents(float from, float to, bool includeFrom, Component& owner,
                            std::vector<std::string>* unhandled) {
    if (!_clip || _clip->events.empty() || to < from)
        return;
    const AnimationClip& clip = *_clip;
    const float length = clip.length;
    auto fireWindow = [&](float lo, float hi, bool inclusiveLo) {
        for (const AnimationEvent& e : clip.events) {
            // Windows exclude lo and include hi, so an event on the border of two frames fires
            // once, in the earlier one.
            if ((e.time > lo || (inclusiveLo && e.time == lo)) && e.time <= hi)
                Dispatch(e, owner, unhandled);
        }
    };
    if (!clip.IsLooping() || length <= 0) {
        const float lo = std::min(from, length), hi = std::min(to, length);
        // Past the end both bounds equal length and nothing fires again. The equal case with
        // includeFrom covers a state started at the end or a first step of 0.
        if (hi > lo || (includeFrom && hi == lo))
            fireWindow(lo, hi, includeFrom);
        return;
    }
    // Looping: one window per cycle crossed (bounded, so a huge step cannot stall the frame).
    const float start = std::floor(from / length);
    const float end = std::floor(to / length);
    // The cap is applied before the cast, which also keeps a huge float from overflowing the int.
    const int cycles = static_cast<int>(std::min(end - start, 16.f));
    for (int k = 0; k <= cycles; ++k) {
        const float base = (start + static_cast<float>(k)) * length;
        // With length 2, a step from 1.5 to 2.5 gives the windows 1.5 to 2 and 0 to 0.5. Later
        // windows include their 0, since no earlier window covered it.
        const float lo = k == 0 ? from - base : 0;
        const float hi = k == cycles ? to - base : length;
        fireWindow(lo, hi, k == 0 ? includeFrom : true);
    }
}

}  // namespace engine::anim
