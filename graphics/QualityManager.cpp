/*
 * Chooses a quality level, stores it and passes it to the engine and the graphics settings.
 * OnEnabled only publishes the manager through its contract; the real work starts with
 * InitManager. SetQuality takes a shorter path of saving, selecting and notifying. Both paths go
 * through SelectEngineLevel, which moves the engine level and the current settings record
 * together.
 */
#include "graphics/QualityManager.h"

#include <fmt/core.h>

#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/RegisterForLife.h"
#include "core/SettingsStoreHolder.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"
#include "graphics/ImageEffects.h"

namespace Orvel::GameGraphics {

using Orvel::Utils::OrvelLog;

void QualityManager::OnEnabled() {
    _contract = Tarnwick::Common::Extensions::Get<CQM>(this, "");
    // The manager is put into the contract before the contract is registered, because a waiter
    // such as QualityDependent reads the value as soon as the contract arrives.
    _contract->QualityManager.Set(engine::Handle<IQualityManager>(this));
    Tarnwick::Common::Modules::RegisterForLife(Tarnwick::Common::Modules::Modules::All(), _contract);
}

engine::SettingsStore& QualityManager::Store() const {
    return HyperCasualTemplate::Managers::SettingsStoreHolder::Of(GetRuntime());
}

template <class Write>
void QualityManager::Save(const char* key, Write&& write) {
    // The quality is chosen again from the device rating when it is missing, so a write that fails (a full
    // disk) is reported and play goes on with the level in memory.
    try {
        // Store() is evaluated inside the try as well, so a StoreError from getting the store or
        // from writing is reported; other exception types pass through to the caller.
        write(Store());
    } catch (const engine::StoreError& error) {
        GetRuntime().Diagnostics().Report("store", fmt::format("[QualityManager] could not save \"{}\": {}", key,
                                                               error.what()));
    }
}

Quality QualityManager::GetRecommendedQuality() {
    const float score = engine::DeviceServices::Of(GetRuntime()).Rating().AverageScore();
    if (score == 0.f) {
        OrvelLog::Log("Can't calculate Device Rating");
        return Quality::Low;
    }
    OrvelLog::Log(fmt::format("Device Rating: {}", score));
    // The bands are tested upwards with inclusive limits, so the authored limits must ascend. With
    // limits of 10, 20 and 30, a score of 20 fails the first test and gives Medium, while 30.5
    // fails all three and gives Ultra.
    if (score <= _lowMaxScores)
        return Quality::Low;
    if (score <= _mediumMaxScores)
        return Quality::Medium;
    if (score <= _highMaxScores)
        return Quality::High;
    return Quality::Ultra;
}

void QualityManager::ReadQuality() {
    engine::SettingsStore& store = Store();
    bool known = false;
    if (store.HasKey(QualityFileName)) {
        const std::int32_t stored = store.GetInt(QualityFileName, -1);
        // The integer is checked before the cast, so _quality only takes a stored value that has a
        // name. A stored 3 is kept; 4 or -1 leads to a new choice.
        known = stored >= 0 && stored < static_cast<std::int32_t>(kQualityNames.size());
        if (known)
            _quality = static_cast<Quality>(stored);
        else
            OrvelLog::LogWarning(
                fmt::format("[QualityManager] stored \"{}\" value {} is not a quality level; choosing again",
                            QualityFileName, stored));
    }
    if (!known) {
        _quality = GetRecommendedQuality();
        Save(QualityFileName,
             [this](engine::SettingsStore& s) { s.SetInt(QualityFileName, static_cast<std::int32_t>(_quality)); });
    }
    // Needed for a stored level too, since this also picks the settings record that
    // ApplyGraphicSettings reads next.
    SelectEngineLevel(_quality);
    _onQualityChanged.OnNext(rx::Unit{});
}

void QualityManager::SelectEngineLevel(Quality quality) {
    const std::string name = QualityName(quality);
    engine::QualitySettings& engineQuality = engine::DeviceServices::Of(GetRuntime()).Quality();
    const int index = engineQuality.IndexOf(name);
    // An unknown name returns before either side is touched, so the engine level and the settings
    // record stay paired.
    if (index < 0) {
        OrvelLog::LogError(
            fmt::format("[QualityManager] Can't set the engine quality configuration \"{}\": there is no "
                        "such configuration",
                        name));
        return;
    }
    engineQuality.SetLevel(index);
    _settings.SetQualityLevel(name);
}

void QualityManager::ApplyGraphicSettings() {
    engine::Runtime& runtime = GetRuntime();
    if (GraphicsSettings::Data* current = _settings.CurrentSettings()) {
        OrvelLog::LogFormat("Target frame rate: {0}", TargetFpsName(current->GeneralTargetFps));
        engine::QualitySettings& engineQuality = engine::DeviceServices::Of(runtime).Quality();
        engineQuality.SetTargetFrameRate(static_cast<int>(current->GeneralTargetFps));
        engineQuality.SetVSyncCount(0);
        // The test is strict: exactly 640 dpi keeps Native. The change is made in the settings
        // object itself, so the JSON written below already contains it.
        if (runtime.Screen().dpi > kHighDensityDpi && current->GeneralDownsample == GeneralDownsample::Native)
            current->GeneralDownsample = GeneralDownsample::Downsample2x2;
    } else {
        // The engine level could not be selected (logged there): nothing to apply, the settings are still
        // stored so the copy in the store matches what this start used.
        OrvelLog::LogWarning(
            "[QualityManager] no current graphics settings; the frame rate is left as it is");
    }
    const std::string text = _settings.ToJson().dump();
    Save(SettingsFileName, [&](engine::SettingsStore& s) { s.SetString(SettingsFileName, text); });
}

void QualityManager::InitManager() {
    const engine::TextAsset& text = engine::LoadText(GetRuntime(), SettingsResourcePath);
    // Parsing replaces the whole settings object, so it must come before ReadQuality, which
    // selects a record inside it.
    _settings = GraphicsSettings::Parse(text.text, text.path);
    ReadQuality();
    ApplyGraphicSettings();
    OrvelLog::Log("Quality level: " + QualityName(_quality));
    if (engine::SceneObject* camera = _qualityCamera.Get())
        camera->AddComponent<ImageEffects>();
}

void QualityManager::SetQuality(Quality quality) {
    const auto index = static_cast<std::int32_t>(quality);
    if (index < 0 || index >= static_cast<std::int32_t>(kQualityNames.size()))
        throw std::out_of_range(fmt::format("quality {} is not one of Low (0) .. Ultra (3)", index));
    // The range check has passed by now, so a rejected value changes nothing. The level is set in
    // memory before the save, so it takes effect even when storing it fails.
    _quality = quality;
    Save(QualityFileName, [index](engine::SettingsStore& s) { s.SetInt(QualityFileName, index); });
    SelectEngineLevel(quality);
    // Listeners are told last, because QualityDependent reads the engine's level again inside its
    // handler.
    _onQualityChanged.OnNext(rx::Unit{});
}

}  // namespace Orvel::GameGraphics
