#include "startup/SceneLoadingTask.h"

namespace Orvel::HyperCasualTemplate::Initialization {

SceneLoadingTask::~SceneLoadingTask() {
    _completion.Dispose();
}

// Like an engine routine: the first step runs at once, the next ones once per frame.
void SceneLoadingTask::Start() {
    _lifetimeDisposables.Add(_scheduler.EveryDisposable(rx::Slot::Routines, [this] { Step(); }));
    Step();
}

void SceneLoadingTask::Step() {
    if (_lifetimeDisposables.Count() == 0)
        return;  // stopped, or completed during the first step
    if (!_asyncLoader) {
        _asyncLoader = _loader.LoadSceneAdditiveAsync(_loadingSceneName);
        _asyncLoader->SetAllowSceneActivation(false);
        _completion = _asyncLoader->OnCompleted([this] { OnLoadCompleted(); });
    }
    if (_asyncLoader->IsDone()) {
        _lifetimeDisposables.Clear();
        return;
    }
    if (_asyncLoader->Progress() == 0.9f)
        _asyncLoader->SetAllowSceneActivation(true);
}

void SceneLoadingTask::OnLoadCompleted() {
    _completion.Dispose();
    // The queue's handlers may drop the last reference to this task.
    auto self = shared_from_this();
    if (_asyncLoader->IsDone()) {
        Complete().Invoke(self);
    } else {
        _errorMsg = "Can't load scene: " + _loadingSceneName;
        Error().Invoke(self);
    }
    _lifetimeDisposables.Clear();
}

}  // namespace Orvel::HyperCasualTemplate::Initialization
