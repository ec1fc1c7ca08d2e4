#pragma once
// The persistent bootstrap of the outside services: the first SocialController of a run survives scene
// loads, later ones destroy their own object. At its start it reports the social network's app activation
// and initialises the analytics service with its credentials.
//
// Credentials are authored configuration (the component's fields in the production scene) and may be
// overridden from the environment (WOBBLECRASH_SOCIAL_APP_ID, WOBBLECRASH_ANALYTICS_ANDROID_KEY,
// WOBBLECRASH_ANALYTICS_ANDROID_SECRET, WOBBLECRASH_ANALYTICS_IOS_KEY, WOBBLECRASH_ANALYTICS_IOS_SECRET), so
// release keys need not sit in the repository. No value is ever written to a log: only whether each one is
// present. On the desktop the analytics service is the engine's analytics sink (it takes no credentials);
// the fields the game does not read are carried unread.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::Analytics {

struct AnalyticsPlatformSettings {
    std::string PlatformName;
    std::string GameKey;
    std::string SecretKey;
    static void DescribeFields(engine::FieldTable<AnalyticsPlatformSettings>& f) {
        f.Field("PlatformName", &AnalyticsPlatformSettings::PlatformName)
            .Field("GameKey", &AnalyticsPlatformSettings::GameKey)
            .Field("SecretKey", &AnalyticsPlatformSettings::SecretKey);
    }
};

enum class AttributionEnvironment : std::int32_t { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel : std::int32_t {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};
enum class BannerPosition : std::int32_t { TOP = 1, BOTTOM = 2 };

// The credentials the game reads, after the environment overrides.
struct AnalyticsCredentials {
    std::string socialAppId;
    std::string androidKey, androidSecret, iosKey, iosSecret;
    bool logEnabled = false;
};

class SocialController final : public engine::Component {
    ENGINE_TYPE(SocialController, engine::Component)

public:
    void Awake() override;
    void Start() override;

    // Whether a SocialController of this runtime has claimed the run.
    static bool IsInitialized();
    // The credentials in use once Start has run (empty strings before).
    const AnalyticsCredentials& Credentials() const { return _credentials; }

    static void DescribeFields(engine::FieldTable<SocialController>& f);

    // Authored (read by the game).
    std::string _socialAppId;
    std::string _analyticsAndroidKey, _analyticsAndroidSecret, _analyticsIosKey, _analyticsIosSecret;
    bool _analyticsLog = false;
    // Authored and carried unread.
    std::vector<AnalyticsPlatformSettings> _analyticsPlatformSettings;
    std::string _attributionTokenIos, _attributionTokenAndroid;
    bool _attributionDisabled = false;
    AttributionEnvironment _attributionEnvironment = AttributionEnvironment::Sandbox;
    AttributionLogLevel _attributionLogLevel = AttributionLogLevel::Info;
    std::string _furtherAnalyticsApiKey;
    std::string _adsAppKeyIos, _adsAppKeyAndroid;
    BannerPosition _bannerPosition = BannerPosition::BOTTOM;
    int _bannerWidth = 320;
    int _bannerHeight = 50;

private:
    AnalyticsCredentials _credentials;
};

}  // namespace Tarnwick::Common::Modules::Analytics
