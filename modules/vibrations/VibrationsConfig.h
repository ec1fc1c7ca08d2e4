#pragma once
// The authored vibration table: one row per id that callers may ask for. Only `id` matters to the manager;
// `type` names the haptic pattern kind of the platform facility and is carried for designers.
// Authored as content/records/VibrationsConfig.json:
//   {"type": "VibrationsConfig", "Vibrations": [{"description": "buttons", "id": 0, "type": "LightImpact"}]}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::Vibrations {

enum class HapticTypes : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

}  // namespace Tarnwick::Common::Modules::Vibrations

WC_ENUM_NAMES(Tarnwick::Common::Modules::Vibrations::HapticTypes,
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::Selection, "Selection"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::Success, "Success"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::Warning, "Warning"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::Failure, "Failure"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::LightImpact, "LightImpact"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::MediumImpact, "MediumImpact"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::HeavyImpact, "HeavyImpact"},
              {Tarnwick::Common::Modules::Vibrations::HapticTypes::None, "None"});

namespace Tarnwick::Common::Modules::Vibrations {

struct VibrationInfo {
    std::string description;
    int id = 0;
    HapticTypes type = HapticTypes::None;

    static void DescribeFields(engine::FieldTable<VibrationInfo>& f) {
        f.Field("description", &VibrationInfo::description)
            .Field("id", &VibrationInfo::id)
            .Field("type", &VibrationInfo::type);
    }
};

struct VibrationsConfig {
    std::vector<VibrationInfo> Vibrations;

    static void DescribeFields(engine::FieldTable<VibrationsConfig>& f) {
        f.Field("Vibrations", &VibrationsConfig::Vibrations);
    }
};

}  // namespace Tarnwick::Common::Modules::Vibrations
