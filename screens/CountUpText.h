#pragma once
// A number in a text that counts up to its new value instead of jumping: the coin counter moves when money
// is paid. The first value it is given is shown at once; a larger later one counts up from the shown
// number over kCountUpSeconds of unscaled time (ease-out), with a short swell of the text as it lands; a
// smaller one (a reset, a purchase) is shown at once. The owner kills it when its screen closes; the next
// show continues from the number that was on screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Orvel::HyperCasualTemplate::Screens {

class CountUpText {
public:
    static constexpr float kCountUpSeconds = 0.8f;
    static constexpr float kSwell = 1.2f;

    void Show(engine::Component& owner, const engine::Handle<engine::ui::Text>& text, int value) {
        engine::ui::Text* label = text.Get();
        if (!label)
            return;
        _count.Kill();
        _swell.Kill();
        label->GetTransform().SetLocalScale({1, 1, 1});
        if (!_known || value <= _shown) {
            Set(*label, value);
            return;
        }
        const int from = _shown;
        engine::Handle<engine::ui::Text> handle = text;
        _count = engine::Tween::Value(owner.GetRuntime(), static_cast<float>(from), static_cast<float>(value),
                                      kCountUpSeconds,
                                      [this, handle, from, value](float v) {
                                          // Rounded and kept between the two ends before it becomes an
                                          // int: near the largest money the float is 2^31, one past it.
                                          const double shown = std::clamp(std::round(static_cast<double>(v)),
                                                                          static_cast<double>(from),
                                                                          static_cast<double>(value));
                                          if (auto* t = handle.Get())
                                              Set(*t, static_cast<int>(shown));
                                      })
                     .SetEase(engine::Ease::OutQuad)
                     .SetUnscaledTime()
                     .SetTarget(owner)
                     .OnComplete([this, handle, value] {
                         auto* t = handle.Get();
                         if (!t)
                             return;
                         Set(*t, value);
                         _swell = engine::Tween::Scale(t->GetTransform(), kSwell, 0.12f)
                                      .SetLoops(2, engine::LoopType::Yoyo)
                                      .SetUnscaledTime();
                     });
    }
    // Stops counting (the shown number stays) and puts the text's scale back.
    void Kill(const engine::Handle<engine::ui::Text>& text) {
        _count.Kill();
        _swell.Kill();
        if (auto* t = text.Get())
            t->GetTransform().SetLocalScale({1, 1, 1});
    }
    int Shown() const { return _shown; }

private:
    void Set(engine::ui::Text& label, int value) {
        _known = true;
        _shown = value;
        label.SetText(std::to_string(value));
    }

    bool _known = false;
    int _shown = 0;
    engine::Tween _count;
    engine::Tween _swell;
};

}  // namespace Orvel::HyperCasualTemplate::Screens
