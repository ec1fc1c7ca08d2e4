#pragma once
// The per-level graphics settings: the authored "graphicsSettings" text resource and the copy the quality
// manager stores under the settings key of the same name. JSON form (enum values are integers):
//   {"SettingLevels": {"Low": {"GeneralDownsample": 0, "GeneralAntiAliasing": 1, "GeneralTargetFps": 30,
//                              "PostProcessEnabled": false}, ...},
//    "CurrentSettings": {...}}            <- written, never read
// Reading is strict about what is there (an unknown enum value or a wrong JSON type is an error naming the
// resource and the member path) and lenient about what is not: a missing member keeps the record's default.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Orvel::GameGraphics {

enum class GeneralDownsample : std::int32_t { Native = 0, Downsample2x2 = 1, Downsample4x4 = 2 };
enum class AntiAliasing : std::int32_t {
    None = 1,
    Multisampling2x = 2,
    Multisampling4x = 4,
    Multisampling8x = 8
};
enum class TargetFps : std::int32_t { Fps30 = 30, Fps60 = 60 };
enum class OceanRTSize : std::int32_t { Full = 0, Half = 1 };

std::string_view TargetFpsName(TargetFps fps);

class GraphicsSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GraphicsSettings {
public:
    static constexpr float TimeScaleUIMode = 0.001f;
    static constexpr float DefaultTimeScale = 1.f;

    struct Data {
        ::Orvel::GameGraphics::GeneralDownsample GeneralDownsample =
            ::Orvel::GameGraphics::GeneralDownsample::Native;
        AntiAliasing GeneralAntiAliasing = AntiAliasing::None;
        TargetFps GeneralTargetFps = TargetFps::Fps30;
        bool PostProcessEnabled = true;
        bool operator==(const Data&) const = default;
    };

    // Throws GraphicsSettingsError naming `source` and the member path.
    static GraphicsSettings Parse(std::string_view jsonText, std::string_view source);
    nlohmann::json ToJson() const;

    // The record of the current level, or null.
    Data* CurrentSettings();
    const Data* CurrentSettings() const;
    // Makes `level` current, adding a record with the defaults when there is none.
    void SetQualityLevel(const std::string& level);
    const std::string& CurrentLevel() const { return _currentLevel; }

    std::map<std::string, Data> SettingLevels;

private:
    std::string _currentLevel;
};

}  // namespace Orvel::GameGraphics
