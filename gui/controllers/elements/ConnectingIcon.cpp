/*
 * Plays a timed fade on a radio icon and a set of wave icons. Show records the start time and
 * blanks the icons; Update derives each alpha from the time elapsed since then, so no progress is
 * stored between frames.
 */
#include "gui/controllers/elements/ConnectingIcon.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Orvel::Gui::Controllers::Elements {

void ConnectingIcon::Show(bool show) {
    // A repeated Show(true) must not restart the animation.
    if (show == IsShown())
        return;
    if (!show) {
        GetObject().SetActive(false);
        _startTime.reset();
        return;
    }
    GetObject().SetActive(true);
    _startTime = GetRuntime().Time().GameTime();
    if (auto* radio = _radioIcon.Get())
        radio->SetAlpha(0);
    for (auto& wave : _waveIcons) {
        if (auto* group = wave.Get())
            group->SetAlpha(0);
    }
}

float ConnectingIcon::WaveAlpha(float a) const {
    // With fade 0.5, stay 1 and period 3, an age of 0.25 gives 0.5, 1.75 gives 0.5 again, 2.5
    // gives 0, and 3.25 wraps to 0.25. A period of 0 plays the wave once.
    if (_waveFullPeriod > 0)
        a = std::fmod(a, _waveFullPeriod);
    const float fade = _waveFadeTime;
    if (a < fade)
        return fade > 0 ? a / fade : 1.f;
    if (a < fade + _waveStayTime)
        return 1.f;
    // With a fade time of 0 this bound equals the previous one, so the division is not reached.
    if (a < 2 * fade + _waveStayTime)
        return (2 * fade + _waveStayTime - a) / fade;
    return 0.f;
}

void ConnectingIcon::Update() {
    if (!_startTime)
        return;
    const float t = static_cast<float>(GetRuntime().Time().GameTime() - *_startTime);
    auto* radio = _radioIcon.Get();
    if (t < _radioDelay)
        return;
    if (t < _radioDelay + _radioFadeInTime) {
        if (radio)
            radio->SetAlpha((t - _radioDelay) / _radioFadeInTime);
        return;
    }
    // The last fading frame may stop short of 1, so full alpha is set here.
    if (radio)
        radio->SetAlpha(1);
    for (std::size_t i = 0; i < _waveIcons.size(); ++i) {
        const float delay = i < _waveDelays.size() ? _waveDelays[i] : 0.f;
        const float a = t - (_radioDelay + _radioFadeInTime) - delay;
        auto* wave = _waveIcons[i].Get();
        // Before its delay has passed a wave has a negative age and keeps the 0 set by Show.
        if (a > 0 && wave)
            wave->SetAlpha(WaveAlpha(a));
    }
}

void ConnectingIcon::DescribeFields(engine::FieldTable<ConnectingIcon>& f) {
    f.Field("_radioIcon", &ConnectingIcon::_radioIcon)
        .Field("_waveIcons", &ConnectingIcon::_waveIcons)
        .Field("_radioDelay", &ConnectingIcon::_radioDelay)
        .Field("_radioFadeInTime", &ConnectingIcon::_radioFadeInTime)
        .Field("_waveFadeTime", &ConnectingIcon::_waveFadeTime)
        .Field("_waveStayTime", &ConnectingIcon::_waveStayTime)
        .Field("_waveFullPeriod", &ConnectingIcon::_waveFullPeriod)
        .Field("_waveDelays", &ConnectingIcon::_waveDelays);
}

}  // namespace Orvel::Gui::Controllers::Elements
