/*
 * Applies the authored debug switches when the component is enabled, and watches the engine log
 * for exceptions until it is disabled. Root objects that are not there are skipped.
 */
#include "core/DebugTools.h"

#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Misc {

void DebugTools::OnEnabled() {
    // Without this flag the component turns its own object off and touches nothing else, so the
    // roots keep their authored state.
    if (!_forceExecutionInNonDevEnvironment) {
        GetObject().SetActive(false);
        return;
    }
    if (auto* image = _crashSignalImage.Get())
        image->SetActive(false);
    // Drops any earlier subscription first, so one exception is not handled twice.
    _logHandler.Dispose();
    _logHandler = GetRuntime().Log().Subscribe([this](const engine::LogMessage& message) {
        if (message.kind != engine::LogKind::Exception)
            return;
        // The console is opened only when there is no crash image to show.
        if (auto* image = _crashSignalImage.Get())
            image->SetActive(true);
        else if (auto* console = _consoleRootObj.Get())
            console->SetActive(true);
    });
    if (auto* console = _consoleRootObj.Get())
        console->SetActive(_console);
    if (auto* fps = _fpsRootObj.Get())
        fps->SetActive(_fps);
}

void DebugTools::DescribeFields(engine::FieldTable<DebugTools>& f) {
    f.Field("_forceExecutionInNonDevEnvironment", &DebugTools::_forceExecutionInNonDevEnvironment)
        .Field("_console", &DebugTools::_console)
        .Field("_fps", &DebugTools::_fps)
        .Field("_crashSignalImage", &DebugTools::_crashSignalImage)
        .Field("_consoleRootObj", &DebugTools::_consoleRootObj)
        .Field("_fpsRootObj", &DebugTools::_fpsRootObj);
}

}  // namespace Tarnwick::Common::Misc
