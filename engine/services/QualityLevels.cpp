/*
 * Loads the authored level names from the content root and hands them to the quality settings,
 * leaving those untouched if the record is absent.
 */
#include "engine/services/QualityLevels.h"

#include "engine/content/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"

namespace engine {

namespace {
constexpr const char* kQualityLevelsAsset = "records/QualityLevels.json";
}

void ApplyAuthoredQualityLevels(Runtime& runtime) {
    auto& assets = *runtime.Holder<Assets>();
    if (!assets.HasRoot() || !assets.Root().Resolve(kQualityLevelsAsset).file)
        return;
    // SetLevelNames also throws for empty or duplicate names, and does so before it replaces the
    // old ones.
    try {
        const auto levels = assets.Load<QualityLevels>(kQualityLevelsAsset);
        DeviceServices::Of(runtime).Quality().SetLevelNames(levels->names);
    } catch (const std::exception& e) {
        runtime.Diagnostics().Report("content", e.what());
    }
}

}  // namespace engine
