// One frame, in the eleven phases of engine/core/README.md, and the shutdown that follows a quit.
#include "engine/core/Runtime.h"

#include "engine/platform/Platform.h"
#include "engine/time/FrameDriver.h"

namespace engine {

template <class F>
void Runtime::ForEachModule(F&& fn) {
    for (std::size_t i = 0; i < _modules.size(); ++i) {
        try {
            fn(*_modules[i]);
        } catch (...) {
            ReportException(std::current_exception(), nullptr);
        }
    }
}

namespace {
// Scheduler callbacks of the engine's own (routines) never throw; a reactive callback that does is logged and
// the frame goes on.
void RunSlot(Runtime& runtime, rx::Slot slot) {
    try {
        runtime.Scheduler().Run(slot);
    } catch (...) {
        runtime.ReportException(std::current_exception(), nullptr);
    }
}
}  // namespace

void Runtime::Frame() {
    if (_shutDown)
        return;
    Start();
    const auto reportHandlerException = [this](Component* c) {
        ReportException(std::current_exception(), c);
    };

    // 1. time, posted main-thread work
    _clock.BeginFrame(_driver->NextRealDelta());
    _scheduler.BeginFrame(_clock.Times());
    _mainThread.Drain([this](std::exception_ptr error) { ReportException(error, nullptr); });
    RunSlot(*this, rx::Slot::FrameStart);
    ForEachModule([this](EngineModule& m) { m.OnFrameStart(*this); });

    // 2. platform events
    _input.BeginFrame();
    try {
        _platform->PollEvents(*this);
    } catch (...) {
        ReportException(std::current_exception(), nullptr);
    }
    ForEachModule([this](EngineModule& m) { m.OnInputCapture(*this); });
    ForEachModule([this](EngineModule& m) { m.OnPlatformEvents(*this); });

    // 3. fixed steps, on the fixed clock
    while (_clock.FixedStepDue()) {
        _clock.EnterFixedStep();
        _scheduler.SetTimes(_clock.Times());
        RunPendingStarts();
        _fixedUpdates.Dispatch(reportHandlerException);
        RunSlot(*this, rx::Slot::FixedBeforeSimulation);
        ForEachModule([this](EngineModule& m) { m.OnFixedSimulate(*this, GameClock::kFixedStep); });
        ForEachModule([this](EngineModule& m) { m.OnFixedDispatch(*this); });
        RunSlot(*this, rx::Slot::FixedAfterSimulation);
    }
    _clock.LeaveFixedSteps();
    _scheduler.SetTimes(_clock.Times());
    ForEachModule([this](EngineModule& m) { m.OnFixedStepsDone(*this); });

    // 4. pending start steps
    RunPendingStarts();

    // 5. frame updates, every-frame streams and timers, routines
    _updates.Dispatch(reportHandlerException);
    RunSlot(*this, rx::Slot::Update);
    RunSlot(*this, rx::Slot::Routines);

    // 6. tweens and animators
    RunSlot(*this, rx::Slot::Tweens);
    ForEachModule([this](EngineModule& m) { m.OnAnimate(*this); });

    // 7. late updates
    _lateUpdates.Dispatch(reportHandlerException);

    // 8. UI layout
    ForEachModule([this](EngineModule& m) { m.OnLayout(*this); });

    // 9. render
    if (_platform->RendersFrames()) {
        try {
            _platform->BeginRender(*this);
            ForEachModule([this](EngineModule& m) { m.OnRender(*this); });
            _platform->Present(*this);
        } catch (...) {
            ReportException(std::current_exception(), nullptr);
        }
    }

    // 10. end-of-frame routines
    RunSlot(*this, rx::Slot::EndOfFrame);

    // 11. destruction
    ProcessDestroyQueue();

    if (_quitRequested)
        Shutdown();
}

void Runtime::Run() {
    while (!_shutDown)
        Frame();
}

void Runtime::Shutdown() {
    if (_shutDown || _shuttingDown)
        return;
    _shuttingDown = true;
    _quitRequested = true;

    // Quit notices to every live component, in scene order (persistent scene last).
    {
        std::vector<Handle<Component>> all;
        for (const auto& scene : _scenes) {
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                CollectSubtree(scene->Root(i), all);
        }
        for (std::size_t i = 0; i < _persistent->RootCount(); ++i)
            CollectSubtree(_persistent->Root(i), all);
        for (const auto& h : all) {
            if (Component* c = h.Get(); c && c->_awoken && !c->_destroying)
                Call(*c, [c] { c->OnApplicationQuit(); });
        }
    }
    ForEachModule([this](EngineModule& m) { m.OnQuit(*this); });

    // Ordered destruction: every scene's roots in scene order, the persistent scene last. Destruction
    // handlers that create objects get them destroyed too, within a few rounds.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        auto clearScene = [&](Scene& scene) {
            while (scene.RootCount() > 0) {
                any = true;
                DestroyObjectNow(scene.Root(0));
            }
        };
        for (std::size_t i = 0; i < _scenes.size(); ++i)
            clearScene(*_scenes[i]);
        clearScene(*_persistent);
        if (!any)
            break;
    }
    _destroyObjects.clear();
    _destroyComponents.clear();
    _unloadQueue.clear();
    _active = nullptr;
    _scenes.clear();

    _holders.DestroyAll();
    while (!_modules.empty())
        _modules.pop_back();
    _shutDown = true;
}

}  // namespace engine
