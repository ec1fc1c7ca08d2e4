#pragma once
// The GUI manager's contract, published into Modules::All(): the fade cover commands, whether fading in also
// makes the cover swallow touches, and the manager itself.
#include <functional>

#include "core/Contract.h"
#include "engine/core/EngineObject.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"

namespace Orvel::Gui {

class IGuiManager;

// A fade of the cover: its duration in seconds of unscaled time and what to call when it completes.
struct FadeRequest {
    float duration = 0;
    std::function<void()> onComplete;
};

class CGUI : public Tarnwick::Common::Contract<CGUI> {
public:
    CGUI() = default;

    Input<rx::ObservableProperty<bool>> IsFadeEffectBlocking{false};
    Input<rx::Command<FadeRequest>> DoFadeIn;
    Input<rx::Command<FadeRequest>> DoFadeOut;
    // Set once at start-up; a weak handle, empty once the manager is destroyed.
    Output<rx::ObservableProperty<engine::Handle<IGuiManager>>> GuiManager;
};

}  // namespace Orvel::Gui
