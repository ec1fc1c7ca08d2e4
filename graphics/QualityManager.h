#pragma once
// Picks one of four quality levels for the device once, remembers it in the settings store, switches the
// engine to the engine quality level of the same name and applies the per-level graphics settings of the
// authored "graphicsSettings" resource (content/text/graphicsSettings.json).
//
// - First start: the device rating (engine::DeviceRating, measured once) is sorted into the authored score
//   bands: s <= _lowMaxScores is Low, <= _mediumMaxScores Medium, <= _highMaxScores High, above Ultra; a
//   rating of 0 (none could be made) is Low. The level is stored under "qualitySettings" at once, so later
//   starts read it and never measure again.
// - A stored level outside Low..Ultra is treated like a missing one: the rating chooses again and the bad
//   value is replaced (reported as a warning). Using it as it was would select no engine level and leave the
//   graphics settings without a current record.
// - Applying: target frame rate from the current record, vertical sync off, the density rule of phones
//   (more than 640 dpi and Native downsampling becomes Downsample2x2: this build treats the desktop like
//   the phone it stands in for, since the screen density is a setting of every runtime), then the whole
//   settings JSON is stored under "graphicsSettings".
// - SetQuality stores and selects a level; frame rate and the other settings apply at the next start.
// - InitManager adds the image-effects component to `_qualityCamera` (when one is authored).
#include <memory>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldTable.h"
#include "graphics/CQM.h"
#include "graphics/IQualityManager.h"
#include "reactive/Subject.h"
#include "reactive/SubscriptionBag.h"

namespace engine {
class SettingsStore;
}

namespace Orvel::GameGraphics {

class QualityManager final : public engine::Component, public IQualityManager {
    ENGINE_TYPE(QualityManager, engine::Component, IQualityManager)

public:
    static constexpr const char* SettingsFileName = "graphicsSettings";
    static constexpr const char* QualityFileName = "qualitySettings";
    static constexpr const char* SettingsResourcePath = "text/graphicsSettings.json";
    static constexpr float kHighDensityDpi = 640;

    void OnEnabled() override;
    void OnDestroyed() override { _lifetimeDisposables.Clear(); }

    Quality GetQuality() const override { return _quality; }
    const GraphicsSettings& Settings() const override { return _settings; }
    void InitManager() override;
    void SetQuality(Quality quality) override;
    const rx::EventStream<rx::Unit>& OnQualityChanged() const override { return _onQualityChanged; }

    Quality GetRecommendedQuality();

    static void DescribeFields(engine::FieldTable<QualityManager>& f) {
        f.Field("_lowMaxScores", &QualityManager::_lowMaxScores)
            .Field("_mediumMaxScores", &QualityManager::_mediumMaxScores)
            .Field("_highMaxScores", &QualityManager::_highMaxScores)
            .Field("_qualityCamera", &QualityManager::_qualityCamera);
    }

    // Authored.
    float _lowMaxScores = 0;
    float _mediumMaxScores = 0;
    float _highMaxScores = 0;
    engine::Handle<engine::SceneObject> _qualityCamera;

private:
    void ReadQuality();
    void SelectEngineLevel(Quality quality);
    void ApplyGraphicSettings();
    engine::SettingsStore& Store() const;
    template <class Write>
    void Save(const char* key, Write&& write);

    Quality _quality = Quality::Low;
    GraphicsSettings _settings;
    rx::Subject<rx::Unit> _onQualityChanged;
    std::shared_ptr<CQM> _contract;
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Orvel::GameGraphics
