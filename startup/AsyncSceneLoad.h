#pragma once
// What the scene-loading task needs of the engine's asynchronous additive scene load: an operation with a
// progress, a done flag, an activation switch and a completion callback. The engine holds a load whose
// activation is forbidden at progress 0.9; allowing activation lets it finish, activate and complete.
#include <functional>
#include <memory>
#include <string>

#include "reactive/Disposable.h"

namespace Orvel::HyperCasualTemplate::Initialization {

class IAsyncSceneOperation {
public:
    virtual ~IAsyncSceneOperation() = default;
    virtual float Progress() const = 0;
    virtual bool IsDone() const = 0;
    virtual void SetAllowSceneActivation(bool allow) = 0;
    // Called once, on the main thread, when the operation completes (done or not).
    virtual rx::Disposable OnCompleted(std::function<void()> handler) = 0;
};

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // Starts loading `sceneName` additively (the scenes already loaded stay).
    virtual std::shared_ptr<IAsyncSceneOperation> LoadSceneAdditiveAsync(const std::string& sceneName) = 0;
};

}  // namespace Orvel::HyperCasualTemplate::Initialization
