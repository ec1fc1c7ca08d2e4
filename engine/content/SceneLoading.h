#pragma once
// Scene files (content/scenes/<Name>.json: {"roots": [objects...]}) and their asynchronous, additive
// loading. content/scenes/index.json lists the scenes in build order ({"scenes": ["Loading", "Menu"]};
// index 0 is the loading scene).
//
//   auto op = SceneLoading::Of(runtime).LoadSceneAsync("Game");
//   op->SetAllowSceneActivation(false);      // holds at progress 0.9 once parsed
//   op->OnCompleted([](SceneLoadOperation& o) { ... o.IsDone() ... });
//   ...
//   op->SetAllowSceneActivation(true);       // activates in phase 1 of the next frame
//
// Loading runs in phase 1 of each frame on the main thread: the file is read and parsed, then its objects
// are built with a fixed budget per frame (progress = 0.9 * built / total), then references are resolved
// (progress 0.9). When activation is allowed (and was allowed before the frame began), the scene is created,
// its roots attached and activated as one (creation steps of the whole scene, then enable steps), it becomes
// the active scene, and the operation completes with progress 1. A scene that cannot be loaded (missing,
// broken) completes without being done; its errors go to the diagnostics channel.
// Unloading destroys the scene's roots at the end of the frame (phase 11).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

class TreeLoader;

class SceneLoadOperation {
public:
    SceneLoadOperation(std::string sceneName, std::int64_t frameAsked);
    ~SceneLoadOperation();

    const std::string& SceneName() const { return _name; }
    float Progress() const { return _progress; }
    // True when the scene loaded and is active; false while loading and after a failed load.
    bool IsDone() const { return _done; }
    bool IsCompleted() const { return _completed; }
    bool AllowSceneActivation() const { return _allow; }
    void SetAllowSceneActivation(bool allow);
    // Called once at completion (success or failure); at once if the operation completed already.
    void OnCompleted(std::function<void(SceneLoadOperation&)> callback);
    // The loaded scene; null until done or once unloaded.
    Scene* GetScene() const { return _scene.Get(); }
    const std::vector<std::string>& Errors() const { return _errors.Messages(); }

private:
    friend class SceneLoading;
    enum class Stage { Read, Build, Ready, Finished };
    std::string _name;
    Stage _stage = Stage::Read;
    float _progress = 0;
    bool _done = false;
    bool _completed = false;
    bool _allow = true;
    std::int64_t _allowedFrame;
    std::vector<std::function<void(SceneLoadOperation&)>> _callbacks;
    ContentErrors _errors;
    nlohmann::json _json;
    std::unique_ptr<TreeLoader> _loader;
    Handle<Scene> _scene;
};

class SceneLoading final : public EngineModule {
public:
    // The runtime's scene loading module, added on first use.
    static SceneLoading& Of(Runtime& runtime);

    std::string_view ModuleName() const override { return "SceneLoading"; }
    void OnAttached(Runtime& runtime) override { _runtime = &runtime; }
    void OnFrameStart(Runtime& runtime) override;

    // Objects built per frame by all loads together (a fixed number keeps headless runs repeatable).
    void SetObjectsPerFrame(std::size_t count) { _budget = count ? count : 1; }

    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // By build index (scenes/index.json). An index outside the list completes at once without being done.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Unloads the first loaded scene of that name (build index); false if there is none.
    bool UnloadScene(std::string_view name);
    bool UnloadScene(int buildIndex);

    // The build list; errors in index.json are added to `errors` (and to the diagnostics on first read).
    const std::vector<std::string>& BuildList();
    int BuildIndexOf(std::string_view name);

private:
    void Advance(SceneLoadOperation& op, std::size_t& budget);
    void AdvanceStage(SceneLoadOperation& op, std::size_t& budget);
    void Fail(SceneLoadOperation& op);
    void Complete(SceneLoadOperation& op);

    Runtime* _runtime = nullptr;
    std::size_t _budget = 64;
    std::optional<std::vector<std::string>> _buildList;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pending;
};

// Reads scenes/index.json: the scene names in build order. Errors go to `errors`.
std::vector<std::string> ReadSceneIndex(Runtime& runtime, ContentErrors& errors);
// Checks a whole scene file (build and resolve, then discard): for validation.
bool CheckSceneFile(Runtime& runtime, std::string_view assetPath, ContentErrors& errors);

}  // namespace engine
