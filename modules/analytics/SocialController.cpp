/*
 * Lets one controller per runtime claim the run, then gathers its credentials and reports the app
 * activation. Awake settles the claim through a flag shared on the runtime: the first controller
 * persists across scenes, a later one has its object destroyed. Start resolves each credential
 * from the environment or the authored field and then talks to the analytics sink.
 */
#include "modules/analytics/SocialController.h"

#include <cstdlib>

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/DeviceServices.h"

namespace SC = Tarnwick::Common::Modules::Analytics;
WC_ENUM_NAMES(SC::AttributionEnvironment, {SC::AttributionEnvironment::Sandbox, "Sandbox"},
              {SC::AttributionEnvironment::Production, "Production"});
WC_ENUM_NAMES(SC::AttributionLogLevel, {SC::AttributionLogLevel::Verbose, "Verbose"},
              {SC::AttributionLogLevel::Debug, "Debug"}, {SC::AttributionLogLevel::Info, "Info"},
              {SC::AttributionLogLevel::Warn, "Warn"}, {SC::AttributionLogLevel::Error, "Error"},
              {SC::AttributionLogLevel::Assert, "Assert"}, {SC::AttributionLogLevel::Suppress, "Suppress"});
WC_ENUM_NAMES(SC::BannerPosition, {SC::BannerPosition::TOP, "TOP"}, {SC::BannerPosition::BOTTOM, "BOTTOM"});

namespace Tarnwick::Common::Modules::Analytics {

namespace {
// Held by the runtime rather than by a component, so controllers from different scenes see the
// same claim. Nothing here clears the flag again.
struct SocialState {
    bool isInitialized = false;
};

// An empty variable counts as unset: with the variable set to "" and "abc" authored, the result is
// "abc", so the environment can replace a value but not blank it. The text is copied because
// getenv's pointer may not outlive later changes to the environment.
std::string FromEnvironment(const char* name, const std::string& authored) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : authored;
}
}  // namespace

// The strings are the names under which the fields are authored, leading underscore included;
// changing one breaks the match with existing content.
void SocialController::DescribeFields(engine::FieldTable<SocialController>& f) {
    f.Field("_socialAppId", &SocialController::_socialAppId)
        .Field("_analyticsAndroidKey", &SocialController::_analyticsAndroidKey)
        .Field("_analyticsAndroidSecret", &SocialController::_analyticsAndroidSecret)
        .Field("_analyticsIosKey", &SocialController::_analyticsIosKey)
        .Field("_analyticsIosSecret", &SocialController::_analyticsIosSecret)
        .Field("_analyticsLog", &SocialController::_analyticsLog)
        .Field("_analyticsPlatformSettings", &SocialController::_analyticsPlatformSettings)
        .Field("_attributionTokenIos", &SocialController::_attributionTokenIos)
        .Field("_attributionTokenAndroid", &SocialController::_attributionTokenAndroid)
        .Field("_attributionDisabled", &SocialController::_attributionDisabled)
        .Field("_attributionEnvironment", &SocialController::_attributionEnvironment)
        .Field("_attributionLogLevel", &SocialController::_attributionLogLevel)
        .Field("_furtherAnalyticsApiKey", &SocialController::_furtherAnalyticsApiKey)
        .Field("_adsAppKeyIos", &SocialController::_adsAppKeyIos)
        .Field("_adsAppKeyAndroid", &SocialController::_adsAppKeyAndroid)
        .Field("_bannerPosition", &SocialController::_bannerPosition)
        .Field("_bannerWidth", &SocialController::_bannerWidth)
        .Field("_bannerHeight", &SocialController::_bannerHeight);
}

// Only looks the state up; a runtime without one answers false.
bool SocialController::IsInitialized() {
    const auto* state = engine::Runtime::Current().FindHolder<SocialState>();
    return state && state->isInitialized;
}

void SocialController::Awake() {
    engine::Runtime& runtime = GetRuntime();
    SocialState* state = runtime.Holder<SocialState>();
    // Without a state holder no claim can be recorded, so the object is neither kept nor
    // destroyed.
    if (!state)
        return;
    if (state->isInitialized) {
        // Destroys the whole object, not just this component, so anything else attached to a
        // duplicate goes with it.
        runtime.Destroy(GetObject());
        return;
    }
    // Set before the object is made persistent, so a controller that wakes later finds the run
    // taken.
    state->isInitialized = true;
    runtime.DontDestroyOnLoad(GetObject());
}

// Fills _credentials and leaves the authored fields as they were.
void SocialController::Start() {
    _credentials.socialAppId = FromEnvironment("WOBBLECRASH_SOCIAL_APP_ID", _socialAppId);
    _credentials.androidKey = FromEnvironment("WOBBLECRASH_ANALYTICS_ANDROID_KEY", _analyticsAndroidKey);
    _credentials.androidSecret =
        FromEnvironment("WOBBLECRASH_ANALYTICS_ANDROID_SECRET", _analyticsAndroidSecret);
    _credentials.iosKey = FromEnvironment("WOBBLECRASH_ANALYTICS_IOS_KEY", _analyticsIosKey);
    _credentials.iosSecret = FromEnvironment("WOBBLECRASH_ANALYTICS_IOS_SECRET", _analyticsIosSecret);
    // The log switch has no environment override.
    _credentials.logEnabled = _analyticsLog;

    engine::AnalyticsSink& analytics = engine::DeviceServices::Of(GetRuntime()).Analytics();
    // The social network's activation report (its SDK initialises synchronously on the desktop).
    analytics.AppActivation();
    // The line says "missing" only when the Android and iOS keys are both empty; the secrets and
    // the social app id do not affect it.
    if (_credentials.logEnabled)
        Orvel::Utils::OrvelLog::LogFormat(
            "[SocialController] analytics initialised (credentials {0})",
            _credentials.androidKey.empty() && _credentials.iosKey.empty() ? "missing" : "present");
}

}  // namespace Tarnwick::Common::Modules::Analytics
