#pragma once
// The four quality levels. Their names are also the names of the engine quality levels and the keys of the
// graphics settings.
#include <array>
#include <cstdint>
#include <string_view>

namespace Orvel::GameGraphics {

enum class Quality : std::int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };

inline constexpr std::array<std::string_view, 4> kQualityNames = {"Low", "Medium", "High", "Ultra"};

// "Low" … "Ultra"; a value outside the enum gives its number as text (a stored value may be anything).
std::string QualityName(Quality quality);

}  // namespace Orvel::GameGraphics
