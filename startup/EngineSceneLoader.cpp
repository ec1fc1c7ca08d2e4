/*
 * Wraps the engine's scene load in the interface the loading task uses. Each completion handler
 * sits in a shared slot owned by the operation adapter, and the engine's callback and the returned
 * disposable reach it only through weak pointers.
 */
#include "startup/EngineSceneLoader.h"

#include "engine/core/Runtime.h"

namespace Orvel::HyperCasualTemplate::Initialization {

EngineSceneOperation::EngineSceneOperation(std::shared_ptr<engine::SceneLoadOperation> operation)
    : _operation(std::move(operation)) {}

rx::Disposable EngineSceneOperation::OnCompleted(std::function<void()> handler) {
    auto slot = std::make_shared<Handler>(std::move(handler));
    // After this method returns, `_handlers` holds the lasting strong reference; without it a load
    // that completes later would find the weak pointer expired.
    _handlers.push_back(slot);
    std::weak_ptr<Handler> weak = slot;
    _operation->OnCompleted([weak](engine::SceneLoadOperation&) {
        auto held = weak.lock();
        if (!held || !*held)
            return;
        // Once only, and the handler may dispose its own registration (or drop this adapter) while it runs.
        Handler run = std::move(*held);
        *held = nullptr;
        run();
    });
    return rx::Disposable::FromAction([weak] {
        if (auto held = weak.lock())
            *held = nullptr;
    });
}

std::shared_ptr<IAsyncSceneOperation> EngineSceneLoader::LoadSceneAdditiveAsync(
    const std::string& sceneName) {
    return std::make_shared<EngineSceneOperation>(
        engine::SceneLoading::Of(_runtime).LoadSceneAsync(sceneName));
}

}  // namespace Orvel::HyperCasualTemplate::Initialization
