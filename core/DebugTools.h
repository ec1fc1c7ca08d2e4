#pragma once
// Switches the on-device debug console, the frame-rate display and a crash marker. The marker is an
// authored object (the crash-signal image's object) shown by activating it; the UI image type arrives with
// the canvas system and changes nothing here. The console root and the frame-rate root are authored scene
// objects (the production scene's "DebugTools/Console" and "DebugTools/FrameRate", hosting the overlay
// panels of screens/DebugConsole.h and screens/FrameRateDisplay.h): activating a root shows its panel.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "reactive/Disposable.h"

namespace Tarnwick::Common::Misc {

class DebugTools final : public engine::Component {
    ENGINE_TYPE(DebugTools, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override { _logHandler.Dispose(); }
    static void DescribeFields(engine::FieldTable<DebugTools>& f);

    // Authored.
    bool _forceExecutionInNonDevEnvironment = false;
    bool _console = false;
    bool _fps = false;
    engine::Handle<engine::SceneObject> _crashSignalImage;
    engine::Handle<engine::SceneObject> _consoleRootObj;
    engine::Handle<engine::SceneObject> _fpsRootObj;

private:
    rx::Disposable _logHandler;
};

}  // namespace Tarnwick::Common::Misc
