#pragma once
// The engine's quality level names, authored as content/records/QualityLevels.json; start-up hands them to
// DeviceServices::Quality().SetLevelNames() through ApplyAuthoredQualityLevels.
#include <string>
#include <vector>

#include "engine/core/RuntimeFwd.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

struct QualityLevels {
    std::vector<std::string> names;
    static void DescribeFields(FieldTable<QualityLevels>& f) { f.Field("names", &QualityLevels::names); }
};

// Loads records/QualityLevels.json from the content root, if it has one, and makes its names the engine's
// quality levels. A malformed record is reported on the diagnostics channel and the names stay as they were
// (the quality manager then logs that it cannot select its level).
void ApplyAuthoredQualityLevels(Runtime& runtime);

}  // namespace engine
