#include "engine/services/DeviceServices.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace engine {

DeviceServices::DeviceServices(Runtime& runtime) : _runtime(runtime), _shaders(runtime) {
    _haptics = std::make_unique<Haptics>([&runtime] { return runtime.Time().GameTime(); });
    SetUrlOpenerMode(runtime.GetPlatform().RendersFrames() ? UrlOpener::Mode::Spawn
                                                           : UrlOpener::Mode::Record);
}

DeviceServices::~DeviceServices() = default;

DeviceServices& DeviceServices::Of(Runtime& runtime) {
    auto* services = runtime.Holder<DeviceServices>();
    if (!services)
        throw std::logic_error("the device services are gone: the runtime is shutting down");
    return *services;
}

AnalyticsSink::Diagnostics DeviceServices::Diagnostics() const {
    Runtime* runtime = &_runtime;
    return [runtime](std::string_view text) { runtime->Diagnostics().Report("services", text); };
}

WebRequestService& DeviceServices::Web() {
    if (!_web) {
        Runtime* runtime = &_runtime;
        WebRequestService::Options options;
        // MainThreadQueue::Post is thread-safe; the queue lives as long as the runtime, which outlives this
        // holder, and the service joins its worker before the holder is gone.
        options.postToMain = [runtime](std::function<void()> work) {
            runtime->MainThread().Post(std::move(work));
        };
        _web = std::make_unique<WebRequestService>(std::move(options));
    }
    return *_web;
}

AnalyticsSink& DeviceServices::Analytics() {
    if (!_analytics) {
        // The profile folder is the diagnostics log's folder; without one, events stay in memory.
        const auto& file = _runtime.Diagnostics().LogFile();
        SetAnalytics({file.empty() ? std::filesystem::path() : file.parent_path(), {}, {}});
    }
    return *_analytics;
}

void DeviceServices::SetAnalytics(AnalyticsSink::Options options) {
    if (!options.diagnostics)
        options.diagnostics = Diagnostics();
    _analytics = std::make_unique<AnalyticsSink>(std::move(options));
}

void DeviceServices::SetUrlOpenerMode(UrlOpener::Mode mode) {
    _urls = std::make_unique<UrlOpener>(mode, Diagnostics());
}

}  // namespace engine
