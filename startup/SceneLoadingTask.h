#pragma once
// Loads one scene additively. A per-frame step (the first at once in Start) starts the load with activation
// forbidden, lets activation happen once the load holds at 0.9, and ends when the load is done; the
// completion handler reports Complete, or Error with "Can't load scene: {0}" when the load completed
// without being done.
#include <memory>
#include <string>

#include "reactive/Scheduler.h"
#include "reactive/SubscriptionBag.h"
#include "startup/AsyncSceneLoad.h"
#include "startup/ILoadingTask.h"

namespace Orvel::HyperCasualTemplate::Initialization {

class SceneLoadingTask final : public ILoadingTask, public std::enable_shared_from_this<SceneLoadingTask> {
public:
    // `loader` and `scheduler` (whose frame updates drive the task) must outlive it.
    SceneLoadingTask(std::string loadingSceneName, ISceneLoader& loader, rx::Scheduler& scheduler)
        : _loadingSceneName(std::move(loadingSceneName)), _loader(loader), _scheduler(scheduler) {}
    ~SceneLoadingTask() override;

    int Weight() const override { return 1; }
    const std::optional<std::string>& ErrorMsg() const override { return _errorMsg; }
    std::string ErrorCode() const override { return "SLT"; }
    float Progress() const override { return _asyncLoader ? _asyncLoader->Progress() : 0.0f; }
    std::optional<std::string> LoadingText() const override { return "Loading scene"; }
    bool SendLoadingEvent() const override { return false; }

    void Start() override;
    // Ends the per-frame step; the load itself goes on in the engine.
    void Stop() override { _lifetimeDisposables.Clear(); }

private:
    void Step();
    void OnLoadCompleted();

    std::optional<std::string> _errorMsg;
    std::shared_ptr<IAsyncSceneOperation> _asyncLoader;
    std::string _loadingSceneName;
    ISceneLoader& _loader;
    rx::Scheduler& _scheduler;
    rx::SubscriptionBag _lifetimeDisposables;
    rx::Disposable _completion;
};

}  // namespace Orvel::HyperCasualTemplate::Initialization
