#pragma once
// Easing curves: maps a tween's linear progress t in [0, 1] to the eased progress. Every curve gives 0 at
// t = 0 and 1 at t = 1; the Back curves overshoot (below 0 or above 1 in between) and the Elastic ones
// oscillate around the ends. The formulas are the classic Penner set (Back with the usual 1.70158 overshoot,
// Elastic with a period of a third of the tween).
#include <cstdint>

#include "engine/reflect/FieldCodec.h"

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress; t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

}  // namespace engine

// Content names the curve (a mover's "easeType": "OutQuad").
WC_ENUM_NAMES(engine::Ease, {engine::Ease::Linear, "Linear"}, {engine::Ease::InQuad, "InQuad"},
              {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
              {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"},
              {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InSine, "InSine"},
              {engine::Ease::OutSine, "OutSine"}, {engine::Ease::InOutSine, "InOutSine"},
              {engine::Ease::InBack, "InBack"}, {engine::Ease::OutBack, "OutBack"},
              {engine::Ease::InOutBack, "InOutBack"}, {engine::Ease::InElastic, "InElastic"},
              {engine::Ease::OutElastic, "OutElastic"}, {engine::Ease::InOutElastic, "InOutElastic"},
              {engine::Ease::InBounce, "InBounce"}, {engine::Ease::OutBounce, "OutBounce"},
              {engine::Ease::InOutBounce, "InOutBounce"});
