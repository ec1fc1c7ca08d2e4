#include "core/DebugTools.h"

#include "engine/core/Runtime.h"

namespace Tarnwick::Common::Misc {

void DebugTools::OnEnabled() {
    if (!_forceExecutionInNonDevEnvironment) {
        GetObject().SetActive(false);
        return;
    }
    if (auto* image = _crashSignalImage.Get())
        image->SetActive(false);
    _logHandler.Dispose();
    _logHandler = GetRuntime().Log().Subscribe([this](const engine::LogMessage& message) {
        if (message.kind != engine::LogKind::Exception)
            return;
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

}  // namespace Tarnwick::Common::Misc
