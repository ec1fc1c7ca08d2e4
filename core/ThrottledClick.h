#pragma once
// A button's clicks with accidental double taps dropped: a click that follows the last passed click by less
// than half a second of unscaled time (so a paused game still throttles) is dropped.
#include "engine/ui/Button.h"
#include "reactive/Operators.h"
#include "reactive/Unit.h"

namespace Tarnwick::Common::Extensions::IObservableExtensions {

inline constexpr double kClickThrottleSeconds = 0.5;

// Holds the button's click stream weakly: once the button is gone the stream just stays silent.
inline rx::Observable<rx::Unit> OnThrottledClickAsObservable(engine::ui::Button& button) {
    return button.OnClick().ThrottleFirst(kClickThrottleSeconds);
}

}  // namespace Tarnwick::Common::Extensions::IObservableExtensions
