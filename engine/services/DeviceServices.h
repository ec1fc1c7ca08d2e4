#pragma once
// The device services of one runtime, created on first use as a runtime holder:
//   engine::DeviceServices& services = engine::DeviceServices::Of(runtime);
//   services.GetHaptics().Vibrate(10, 10);
//
// What each one does on this desktop:
// - Haptics: always supported; every pulse is recorded on the game clock; the SDL backend may set a device
//   hook (gamepad rumble).
// - DeviceRating: a real measurement of physics and matrix work, once (see DeviceRating.h).
// - BootClock: CLOCK_BOOTTIME.
// - WebRequestService: libcurl on a worker, created on first use (it starts a thread); completions arrive
//   through the runtime's main-thread queue at the start of a frame.
// - AnalyticsSink: analytics.jsonl in the runtime's profile folder, or memory only without one.
// - UrlOpener: xdg-open with a window; Record mode (validated, recorded, never spawned) headless.
// - QualitySettings: level names, target frame rate and vsync count for the window loop.
// - ShaderWarmUp: through the render module when there is one.
// Each service can be replaced before the game uses it (tests inject sources; the app injects a profile
// folder for analytics). Diagnostics of every service go to the runtime's never-silenced channel.
#include <memory>

#include "engine/core/RuntimeFwd.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/BootClock.h"
#include "engine/services/DeviceRating.h"
#include "engine/services/Haptics.h"
#include "engine/services/QualitySettings.h"
#include "engine/services/ShaderWarmUp.h"
#include "engine/services/UrlOpener.h"
#include "engine/services/WebRequest.h"

namespace engine {

class DeviceServices {
public:
    explicit DeviceServices(Runtime& runtime);
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Throws std::logic_error during shutdown (the services are gone and never recreated).
    static DeviceServices& Of(Runtime& runtime);

    Haptics& GetHaptics() { return *_haptics; }
    DeviceRating& Rating() { return _rating; }
    BootClock& Boot() { return _boot; }
    WebRequestService& Web();
    AnalyticsSink& Analytics();
    UrlOpener& Urls() { return *_urls; }
    QualitySettings& Quality() { return _quality; }
    ShaderWarmUp& Shaders() { return _shaders; }

    void SetRating(DeviceRating rating) { _rating = std::move(rating); }
    void SetBootClock(BootClock clock) { _boot = std::move(clock); }
    // Replaces the analytics sink (its diagnostics default to the runtime's channel).
    void SetAnalytics(AnalyticsSink::Options options);
    void SetUrlOpenerMode(UrlOpener::Mode mode);

private:
    AnalyticsSink::Diagnostics Diagnostics() const;

    Runtime& _runtime;
    std::unique_ptr<Haptics> _haptics;
    DeviceRating _rating;
    BootClock _boot;
    std::unique_ptr<WebRequestService> _web;
    std::unique_ptr<AnalyticsSink> _analytics;
    std::unique_ptr<UrlOpener> _urls;
    QualitySettings _quality;
    ShaderWarmUp _shaders;
};

}  // namespace engine
