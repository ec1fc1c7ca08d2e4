#pragma once
// The scene-loading task's loader on the engine: an additive asynchronous load through the runtime's
// SceneLoading module, which parses the scene over several frames, holds at progress 0.9 while activation is
// forbidden and activates in the frame after it is allowed. A scene that cannot be loaded (not in the build
// list, missing, broken) completes without being done; its errors are on the diagnostics channel.
//
// The engine keeps a completion callback until the load completes; the handlers given to OnCompleted are
// held by the operation adapter, so disposing the returned handle, or dropping the adapter, silences them.
// The loader keeps no state but its runtime; the loading screen takes the runtime's one
// (`runtime.Holder<EngineSceneLoader>()`), which outlives every task that uses it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneLoading.h"
#include "engine/core/RuntimeFwd.h"
#include "startup/AsyncSceneLoad.h"

namespace Orvel::HyperCasualTemplate::Initialization {

class EngineSceneOperation final : public IAsyncSceneOperation {
public:
    explicit EngineSceneOperation(std::shared_ptr<engine::SceneLoadOperation> operation);

    float Progress() const override { return _operation->Progress(); }
    bool IsDone() const override { return _operation->IsDone(); }
    void SetAllowSceneActivation(bool allow) override { _operation->SetAllowSceneActivation(allow); }
    // At once when the load has completed already (as the engine does).
    rx::Disposable OnCompleted(std::function<void()> handler) override;

    engine::SceneLoadOperation& Engine() const { return *_operation; }

private:
    using Handler = std::function<void()>;
    std::shared_ptr<engine::SceneLoadOperation> _operation;
    std::vector<std::shared_ptr<Handler>> _handlers;
};

class EngineSceneLoader final : public ISceneLoader {
public:
    explicit EngineSceneLoader(engine::Runtime& runtime) : _runtime(runtime) {}
    std::shared_ptr<IAsyncSceneOperation> LoadSceneAdditiveAsync(const std::string& sceneName) override;

private:
    engine::Runtime& _runtime;
};

}  // namespace Orvel::HyperCasualTemplate::Initialization
