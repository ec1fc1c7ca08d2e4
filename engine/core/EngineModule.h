#pragma once
// Engine modules: how subsystems (physics, UI, animation, renderer, audio, content loading) plug into the
// frame. A module is registered on the Runtime (`runtime.AddModule<PhysicsModule>(...)`); every hook below is
// optional and modules are called in registration order at the hook's place in the frame. Modules are
// destroyed in reverse registration order after every scene object and holder is gone. An exception escaping
// a hook is logged and the frame goes on.
#include <string_view>

#include "engine/core/RuntimeFwd.h"

namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual std::string_view ModuleName() const = 0;

    // Once, when registered.
    virtual void OnAttached(Runtime&) {}
    // Phase 1, after the clocks advanced and posted main-thread work ran (scene loading activates here).
    virtual void OnFrameStart(Runtime&) {}
    // Phase 2, after the platform fed this frame's input and before any module's OnPlatformEvents: an
    // overlay that owns the pointer this frame (the debug GUI) takes it here (InputState::CapturePointer).
    virtual void OnInputCapture(Runtime&) {}
    // Phase 2, after the input capture (the UI event system delivers pointer callbacks).
    virtual void OnPlatformEvents(Runtime&) {}
    // Phase 3, each fixed step after the fixed-step callbacks and every-physics-step streams: advance the
    // simulation by `step` seconds...
    virtual void OnFixedSimulate(Runtime&, double /*step*/) {}
    // ...then deliver trigger and collision callbacks (all modules simulate before any dispatches).
    virtual void OnFixedDispatch(Runtime&) {}
    // End of phase 3, once every frame (also in frames without a fixed step), when the fixed clock has
    // caught up: physics shows interpolated poses from here until the next frame's fixed steps.
    virtual void OnFixedStepsDone(Runtime&) {}
    // Phase 6, after tweens: animators advance.
    virtual void OnAnimate(Runtime&) {}
    // Phase 8: UI layout and canvas update, with the "layout finished" notifications.
    virtual void OnLayout(Runtime&) {}
    // Phase 9 (not in headless mode): draw.
    virtual void OnRender(Runtime&) {}
    // At quit, after every component's quit notice and before anything is destroyed.
    virtual void OnQuit(Runtime&) {}
};

}  // namespace engine
