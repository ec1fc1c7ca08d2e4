/*
 * Builds the runtime's services, tracks which runtime is current, and manages scenes and destroy
 * requests. Start creates the routine runner and then runs the start-up hooks, once. Destroy and
 * UnloadScene only check and queue, leaving the work to ProcessDestroyQueue, while
 * DestroyImmediate does it before returning. The active scene may be unset between calls;
 * ActiveScene then picks or creates one.
 */
#include "engine/core/Runtime.h"

#include <stdexcept>

#include "engine/core/WeakCallback.h"
#include "engine/platform/Platform.h"
#include "engine/time/FrameDriver.h"

namespace engine {

namespace {
// The one process-wide pointer: which runtime static accessors forward to.
Runtime* g_current = nullptr;

// Used when the options carry no platform, so the constructor always has one to install.
class NullPlatform final : public Platform {
public:
    std::string_view Name() const override { return "none"; }
    void PollEvents(Runtime&) override {}
};
}  // namespace

RuntimeOptions::RuntimeOptions() = default;
RuntimeOptions::RuntimeOptions(RuntimeOptions&&) noexcept = default;
RuntimeOptions& RuntimeOptions::operator=(RuntimeOptions&&) noexcept = default;
RuntimeOptions::~RuntimeOptions() = default;

Runtime::Runtime(RuntimeOptions options)
    : _diagnostics(options.diagnosticsOutput, options.profileDir),
      _log(_diagnostics, options.logOutput),
      _random(options.seed, [this](std::string_view text) { _diagnostics.Report("seed", text); }),
      _platform(options.platform ? std::move(options.platform) : std::make_unique<NullPlatform>()),
      _driver(options.frameDriver ? std::move(options.frameDriver) : std::make_unique<FixedDeltaDriver>()),
      _persistent(new Scene(*this, "DontDestroyOnLoad", true)) {
    // Throws on invalid settings. This comes before MakeCurrent, so a failed construction leaves
    // no global pointer to this runtime.
    SetScreen(options.screen);
    _scheduler.SetUnhandledErrorSink([this](std::string_view origin, std::exception_ptr error) {
        _log.UnhandledException(origin, std::move(error));
    });
    // A further runtime does not take over by being created; it needs an explicit MakeCurrent.
    if (!g_current)
        MakeCurrent();
}

Runtime::~Runtime() {
    // Runs before the global pointer is cleared, so code called during shutdown can still reach a
    // current runtime through Current().
    Shutdown();
    // Destroying a runtime that is not current leaves the current one installed. No other runtime
    // is promoted here, so Current() throws until one is made current.
    if (g_current == this) {
        g_current = nullptr;
        rx::Scheduler::InstallCurrent(nullptr);
    }
}

Runtime& Runtime::Current() {
    if (!g_current)
        throw std::logic_error("no engine runtime exists");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() {
    return g_current;
}

void Runtime::MakeCurrent() {
    g_current = this;
    // Reactive sources, time operators and task waits that are given no scheduler use the current runtime's.
    rx::Scheduler::InstallCurrent(&_scheduler);
}

void Runtime::AddStartupHook(std::function<void(Runtime&)> hook) {
    if (_started)
        throw std::logic_error("start-up hooks must be added before the runtime starts");
    _startupHooks.push_back(std::move(hook));
}

void Runtime::Start() {
    if (_started)
        return;
    // Set before the hooks run: a hook that calls AddStartupHook gets an exception instead of
    // growing the vector being iterated, and a nested Start returns at once.
    _started = true;
    Routines();
    for (auto& hook : _startupHooks) {
        try {
            hook(*this);
        } catch (...) {
            // A failing hook is reported and the ones after it still run.
            ReportException(std::current_exception(), nullptr);
        }
    }
}

void Runtime::SetScreen(const ScreenSettings& screen) {
    // Checked before the assignment, so the previous settings stay in place on failure.
    if (std::string problem = screen.Validate(); !problem.empty())
        throw std::invalid_argument(problem);
    _screen = screen;
}

RoutineRunner& Runtime::Routines() {
    if (_routineRunner)
        return *_routineRunner;
    // Tested after the cached pointer, so a runner that still exists can be used during shutdown;
    // only creating one is refused.
    if (_shuttingDown)
        throw std::logic_error("the routine runner is gone: the runtime is shutting down");
    auto object = CreateDormant("RoutineRunner");
    auto& runner = object->AddComponent<RoutineRunner>();
    _persistent->AddRoot(std::move(object));
    _routineRunner = &runner;
    return runner;
}

void Runtime::ReportException(std::exception_ptr error, const EngineObject* context) {
    _log.Exception(error, context);
}

// --- scenes
// -------------------------------------------------------------------------------------------------

Scene& Runtime::CreateScene(std::string name) {
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), false)));
    Scene& scene = *_scenes.back();
    // Only fills a gap: creating a scene while another is active does not switch to it.
    if (!_active)
        _active = &scene;
    return scene;
}

Scene& Runtime::ActiveScene() {
    if (!_active) {
        for (const auto& scene : _scenes) {
            if (scene->IsLoaded()) {
                _active = scene.get();
                return *_active;
            }
        }
        // CreateScene makes the new scene active because _active is null here.
        return CreateScene("Untitled");
    }
    return *_active;
}

void Runtime::SetActiveScene(Scene& scene) {
    if (scene.IsPersistent())
        throw std::invalid_argument("the persistent scene cannot be the active scene");
    if (!scene.IsLoaded())
        throw std::invalid_argument("scene \"" + std::string(scene.Name()) + "\" is being unloaded");
    _active = &scene;
}

void Runtime::UnloadScene(Scene& scene) {
    if (scene.IsPersistent())
        throw std::invalid_argument("the persistent scene cannot be unloaded");
    if (scene._unloadPending)
        return;
    // Keeps a scene from being queued twice; a second entry would point to a scene that
    // ProcessDestroyQueue has already erased.
    scene._unloadPending = true;
    _unloadQueue.push_back(&scene);
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
    if (object.Parent()) {
        _log.Warning("DontDestroyOnLoad only works for root objects: \"" + std::string(object.Name()) + "\"",
                     &object);
        return;
    }
    Scene* scene = object.GetScene();
    if (!scene) {
        _log.Warning("DontDestroyOnLoad: \"" + std::string(object.Name()) + "\" is dormant (in no scene)",
                     &object);
        return;
    }
    if (scene->IsPersistent())
        return;
    // Ownership moves from the old scene to the end of the persistent scene's roots, so unloading
    // the old scene no longer reaches the object.
    auto owned = scene->RemoveRoot(object);
    _persistent->InsertRoot(std::move(owned), _persistent->RootCount());
}

// --- objects
// ------------------------------------------------------------------------------------------------

void Runtime::Destroy(SceneObject& object) {
    if (object._destroyPending || object._destroying)
        return;
    // A dormant root is held by whoever created it, as the unique_ptr in Routines shows, so the
    // runtime must not free it. A dormant child passes, since its parent owns it.
    if (object.IsDormant() && !object.Parent())
        throw std::invalid_argument("\"" + std::string(object.Name()) +
                                    "\" is a dormant root: its owner destroys it by releasing it");
    // Repeated requests before the queue is processed add only one entry.
    object._destroyPending = true;
    _destroyObjects.emplace_back(object);
}

void Runtime::Destroy(Component& component) {
    if (component._destroyPending || component._destroying)
        return;
    if (&component == &component.GetTransform()) {
        _log.Error("a Transform cannot be destroyed on its own; destroy its object \"" +
                       std::string(component.Name()) + "\"",
                   &component);
        return;
    }
    component._destroyPending = true;
    _destroyComponents.emplace_back(component);
}

// The delay counts game time, so it does not elapse while the time scale is 0. The dormant-root
// check is made when the timer fires, not at this call, and the object is then queued like any
// other.
void Runtime::Destroy(SceneObject& object, double seconds) {
    _scheduler.After(rx::TimeDomain::Game, seconds,
                     WeakCallback(&object, [this](SceneObject& target) { Destroy(target); }));
}

void Runtime::DestroyImmediate(SceneObject& object) {
    if (object.IsDormant() && !object.Parent())
        throw std::invalid_argument("\"" + std::string(object.Name()) +
                                    "\" is a dormant root: its owner destroys it by releasing it");
    // Handlers run and the object is freed before this returns, so the caller's reference must not
    // be used afterwards.
    DestroyObjectNow(object);
}

void Runtime::DestroyImmediate(Component& component) {
    DestroyComponentNow(component);
}

// Finds active objects only. A text with a slash, such as "Door/Handle", is resolved by each scene
// as a path; "Door" is compared with object names from the roots down.
SceneObject* Runtime::FindObject(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    SceneObject* found = nullptr;
    VisitLoadedScenes([&](const Scene& scene) {
        if (isPath) {
            SceneObject* o = scene.Find(nameOrPath);
            // An inactive match does not count, and the search goes on to the next scene.
            if (o && o->ActiveInHierarchy())
                found = o;
            return found != nullptr;
        }
        for (std::size_t i = 0; i < scene.RootCount() && !found; ++i) {
            scene.Root(i).VisitSubtree([&](const SceneObject& o) {
                // Returning false at an inactive object leaves out its children too, so testing
                // ActiveSelf on the way down is enough.
                if (found || !o.ActiveSelf())
                    return false;
                if (o.Name() == nameOrPath)
                    found = const_cast<SceneObject*>(&o);
                return !found;
            });
        }
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
