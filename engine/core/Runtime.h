#pragma once
// The Runtime owns one world: its scenes and objects, clocks, scheduler, engine modules, main-thread queue,
// log and diagnostics, layer table, screen settings, input state and the game's process-wide holders.
// Nothing in the engine is global except Runtime::Current(), through which static accessors forward; a test
// makes a fresh runtime and throws it away, leaving nothing behind.
//
// The frame (Frame()) runs the 11 phases in engine/core/README.md. Quit() may be called by any code: the loop
// finishes the frame, then every live component gets its quit notice, then everything is destroyed in order
// (scene objects, holders in reverse creation order, modules in reverse registration order).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineModule.h"
#include "engine/core/HolderSet.h"
#include "engine/core/LayerTable.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/UpdateList.h"
#include "engine/log/Diagnostics.h"
#include "engine/log/Logger.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "engine/time/GameClock.h"
#include "reactive/Scheduler.h"

namespace engine {

class FrameDriver;
class Platform;

// Move-only; its special members live in Runtime.cpp, where Platform and FrameDriver are complete.
struct RuntimeOptions {
    RuntimeOptions();
    RuntimeOptions(RuntimeOptions&&) noexcept;
    RuntimeOptions& operator=(RuntimeOptions&&) noexcept;
    ~RuntimeOptions();

    // Where the diagnostics log file goes; empty: no file.
    std::filesystem::path profileDir;
    // Null: headless-like default (no events) / a fixed 1/60 s frame delta.
    std::unique_ptr<Platform> platform;
    std::unique_ptr<FrameDriver> frameDriver;
    ScreenSettings screen;
    // Null: std::clog for the engine log, std::cerr for diagnostics.
    std::ostream* logOutput = nullptr;
    std::ostream* diagnosticsOutput = nullptr;
    // The global random generator's seed (--seed); without one it is seeded from the clock and the seed is
    // reported on the diagnostics channel so the run can be reproduced.
    std::optional<std::uint64_t> seed;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    // Shuts down (quit notices, ordered destruction) if that has not happened yet.
    virtual ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime static accessors forward to: the first one constructed (while it lives) or the one made
    // current. Throws std::logic_error when there is none.
    static Runtime& Current();
    static Runtime* CurrentOrNull();
    void MakeCurrent();

    // --- running ----------------------------------------------------------------------------------------
    // Runs the start-up hooks (once) and creates the routine runner. Frame() calls it when needed.
    void Start();
    void AddStartupHook(std::function<void(Runtime&)> hook);
    // One frame; if Quit() was called, the shutdown follows the frame.
    void Frame();
    // Frames until quit; returns after the shutdown.
    void Run();
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // True from the quit notices on: services are gone or going, and never recreated.
    bool IsShuttingDown() const { return _shuttingDown; }
    bool IsShutDown() const { return _shutDown; }

    // --- services ---------------------------------------------------------------------------------------
    GameClock& Time() { return _clock; }
    const GameClock& Time() const { return _clock; }
    // The scheduler under every timed thing; while this runtime is current it is also rx's current scheduler,
    // and errors of tasks nobody awaits reach this runtime's log as exceptions.
    rx::Scheduler& Scheduler() { return _scheduler; }
    Logger& Log() { return _log; }
    engine::Diagnostics& Diagnostics() { return _diagnostics; }
    MainThreadQueue& MainThread() { return _mainThread; }
    LayerTable& Layers() { return _layers; }
    // The one global random generator (integer draws: lower bound inclusive, upper exclusive).
    engine::Random& Random() { return _random; }
    InputState& Input() { return _input; }
    Platform& GetPlatform() { return *_platform; }
    const ScreenSettings& Screen() const { return _screen; }
    // Throws std::invalid_argument naming what is wrong with the settings.
    void SetScreen(const ScreenSettings& screen);
    RoutineRunner& Routines();

    // Process-wide holders of the game: a T created on first use (from Runtime& if it takes one) and
    // destroyed with the runtime in reverse creation order. During shutdown a missing holder is never
    // created: Holder returns null. Asking for a T while its constructor runs throws std::logic_error.
    template <class T>
    T* Holder();
    template <class T>
    T* FindHolder() const;

    // --- modules ------------------------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddModule(Args&&... args);
    template <class T>
    T* FindModule() const;

    // --- scenes
    // ---------------------------------------------------------------------------------------------
    Scene& CreateScene(std::string name);
    // The scene parentless objects created at run time go to (created on demand as "Untitled").
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    Scene& PersistentScene() { return *_persistent; }
    // Destroys the scene's roots at the end of the frame and forgets the scene.
    void UnloadScene(Scene& scene);
    std::size_t SceneCount() const { return _scenes.size(); }
    Scene& GetScene(std::size_t index) const { return *_scenes.at(index); }
    // Moves the root object to the persistent scene. A child object is refused with a warning.
    void DontDestroyOnLoad(SceneObject& object);

    // --- objects
    // -------------------------------------------------------------------------------------------- A live
    // object under `parent`, or a root of the active scene; active, so its components (added later) run their
    // lifecycle at once.
    template <class TTransform = Transform>
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A dormant object (a template part): in no scene, running no lifecycle step until attached to a scene.
    template <class TTransform = Transform>
    std::unique_ptr<SceneObject> CreateDormant(std::string name);
    // Deferred to phase 11; the object keeps working until then.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys after `seconds` of game time (then at the end of that frame).
    void Destroy(SceneObject& object, double seconds);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Searches among the loaded objects of every scene (persistent scene last), in scene order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The first active object with that name (a "/"-path below a root name also works).
    SceneObject* FindObject(std::string_view nameOrPath) const;

    // Logs an exception escaping engine-called code (a handler, routine, module hook, posted work).
    void ReportException(std::exception_ptr error, const EngineObject* context);

    // The counter behind Transform::ChangeStamp(): every transform change takes the next value.
    std::uint64_t NextPoseStamp() { return ++_poseStamp; }
    // The latest value taken: no transform changed since a system read this value if it is unchanged.
    std::uint64_t PoseStamp() const { return _poseStamp; }
    // Counts layer changes of scene objects (SceneObject::SetLayer with a new layer), so systems that
    // mirror layers (physics) can tell in one comparison that none changed.
    std::uint64_t LayerStamp() const { return _layerStamp; }
    // Counts changes of the hierarchy's shape: an object attached to or detached from a parent or a scene,
    // or given another transform component. Systems that keep pointers to transforms and their parents
    // (physics) look again when it moved.
    std::uint64_t HierarchyStamp() const { return _hierarchyStamp; }

    // Counts for tests and diagnostics.
    std::size_t UpdateListSize() const { return _updates.Size(); }
    const ComponentPools& ComponentStorage() const { return _componentPools; }

protected:
    // For backends that own their platform or driver but need the runtime to exist first.
    FrameDriver& Driver() { return *_driver; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    // --- lifecycle (Lifecycle.cpp) ----------------------------------------------------------------------
    std::uint64_t NextSequence() { return ++_sequence; }
    void ActivateSubtree(SceneObject& root);
    // The same for several roots at once (those active in the hierarchy), as one two-pass activation.
    void ActivateSubtrees(std::span<SceneObject* const> roots);
    void RefreshSubtree(SceneObject& root);
    // Runs the enable or disable step the component now needs, if any.
    void SyncComponent(Component& c);
    void Awaken(Component& c);
    // Puts a started, enabled component in the per-frame lists of its class's handlers.
    void List(Component& c);
    void Unlist(Component& c);
    void RunPendingStarts();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void ProcessDestroyQueue();
    void CollectSubtree(SceneObject& root, std::vector<Handle<Component>>& out);
    template <class F>
    void Call(Component& c, F&& fn);

    // --- frame and shutdown (Frame.cpp) -----------------------------------------------------------------
    void Shutdown();
    template <class F>
    void ForEachModule(F&& fn);

    // The one walk behind the object searches: every loaded scene in load order, the persistent scene last,
    // until `visit(scene)` returns true. Returns whether it stopped early.
    template <class F>
    bool VisitLoadedScenes(F&& visit) const;

    Runtime* _previousCurrent = nullptr;
    // First member: the pools outlive every component the runtime destroys.
    ComponentPools _componentPools;
    engine::Diagnostics _diagnostics;
    Logger _log;
    rx::Scheduler _scheduler;
    engine::Random _random;
    GameClock _clock;
    MainThreadQueue _mainThread;
    LayerTable _layers;
    InputState _input;
    ScreenSettings _screen;
    std::unique_ptr<Platform> _platform;
    std::unique_ptr<FrameDriver> _driver;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    std::vector<std::function<void(Runtime&)>> _startupHooks;
    HolderSet _holders;

    std::vector<std::unique_ptr<Scene>> _scenes;  // loaded scenes in load order
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    std::vector<Scene*> _unloadQueue;
    Handle<RoutineRunner> _routineRunner;

    UpdateList _updates;
    UpdateList _fixedUpdates;
    UpdateList _lateUpdates;
    UpdateList _pendingStarts;
    std::vector<Handle<SceneObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::vector<std::unique_ptr<std::vector<Handle<Component>>>> _scratch;
    std::size_t _scratchDepth = 0;

    std::uint64_t _sequence = 0;
    std::uint64_t _poseStamp = 0;
    std::uint64_t _layerStamp = 0;
    std::uint64_t _hierarchyStamp = 0;
    bool _started = false;
    bool _quitRequested = false;
    bool _shuttingDown = false;
    bool _shutDown = false;
};

// --- templates
// ----------------------------------------------------------------------------------------------

template <class F>
void Runtime::Call(Component& c, F&& fn) {
    try {
        fn();
    } catch (...) {
        ReportException(std::current_exception(), &c);
    }
}

template <class T>
T* Runtime::FindHolder() const {
    return _holders.Find<T>();
}

template <class T>
T* Runtime::Holder() {
    if (T* existing = _holders.Find<T>())
        return existing;
    if (_shuttingDown)
        return nullptr;
    return _holders.FindOrCreate<T>(*this);
}

template <class T, class... Args>
T& Runtime::AddModule(Args&&... args) {
    static_assert(std::is_base_of_v<EngineModule, T>);
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *module;
    _modules.push_back(std::move(module));
    try {
        ref.OnAttached(*this);
    } catch (...) {
        ReportException(std::current_exception(), nullptr);
    }
    return ref;
}

template <class T>
T* Runtime::FindModule() const {
    for (const auto& m : _modules) {
        if (auto* t = dynamic_cast<T*>(m.get()))
            return t;
    }
    return nullptr;
}

template <class TTransform>
std::unique_ptr<SceneObject> Runtime::CreateDormant(std::string name) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    object->Attach(Component::Create<TTransform>(_componentPools).first);
    return object;
}

template <class TTransform>
SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    auto object = CreateDormant<TTransform>(std::move(name));
    if (parent)
        return parent->AddChild(std::move(object));
    return ActiveScene().AddRoot(std::move(object));
}

template <class F>
bool Runtime::VisitLoadedScenes(F&& visit) const {
    for (const auto& scene : _scenes) {
        if (visit(static_cast<const Scene&>(*scene)))
            return true;
    }
    return visit(static_cast<const Scene&>(*_persistent));
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    VisitLoadedScenes([&](const Scene& scene) {
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            scene.Root(i).VisitSubtree([&](const SceneObject& o) {
                if (!includeInactive && !o.ActiveSelf())
                    return false;
                o.GetComponents(out);
                return true;
            });
        }
        return false;
    });
    return out;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitLoadedScenes([&](const Scene& scene) {
        for (std::size_t i = 0; i < scene.RootCount() && !found; ++i) {
            scene.Root(i).VisitSubtree([&](const SceneObject& o) {
                if (found || (!includeInactive && !o.ActiveSelf()))
                    return false;
                found = o.GetComponent<T>();
                return !found;
            });
        }
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
