#pragma once
// The animated "connecting" icon: a radio symbol that fades in after a delay, then waves that pulse one
// after another. While shown it animates every frame from its start time (game time):
//   t < radioDelay                          nothing
//   t < radioDelay + radioFadeInTime        radio alpha = (t - radioDelay) / radioFadeInTime
//   later                                   radio alpha 1; wave i with a = t - radioDelay - radioFadeInTime
//                                           - waveDelays[i]: once a > 0 it repeats every waveFullPeriod:
//                                           fade in over waveFadeTime, stay waveStayTime, fade out, then 0
// A wave without a delay entry starts with no delay. A period or fade time of 0 or less would divide by zero;
// such a wave does not repeat (period) or switches without fading (fade time).
#include <optional>
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace Orvel::Gui::Controllers::Elements {

class ConnectingIcon : public engine::Component {
    ENGINE_TYPE(ConnectingIcon, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::CanvasGroup> _radioIcon;
    std::vector<engine::Handle<engine::ui::CanvasGroup>> _waveIcons;
    float _radioDelay = 0.2f;
    float _radioFadeInTime = 0.3f;
    float _waveFadeTime = 0.25f;
    float _waveStayTime = 0.3f;
    float _waveFullPeriod = 1.2f;
    std::vector<float> _waveDelays;

    // Shows (restarting the animation) or hides the icon; a call that changes nothing does nothing.
    void Show(bool show);
    bool IsShown() const { return GetObject().ActiveSelf(); }
    void Update() override;

    static void DescribeFields(engine::FieldTable<ConnectingIcon>& f);

private:
    float WaveAlpha(float a) const;
    std::optional<double> _startTime;
};

}  // namespace Orvel::Gui::Controllers::Elements
