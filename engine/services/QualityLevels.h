#pragma once
// The engine's quality level names, authored as content/records/QualityLevels.json; start-up hands them to
// DeviceServices::Quality().SetLevelNames().
#include <string>
#include <vector>

#include "engine/reflect/FieldTable.h"

namespace engine {

struct QualityLevels {
    std::vector<std::string> names;
    static void DescribeFields(FieldTable<QualityLevels>& f) { f.Field("names", &QualityLevels::names); }
};

}  // namespace engine
