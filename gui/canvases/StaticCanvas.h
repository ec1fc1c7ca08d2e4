#pragma once
// The canvas under which the GuiManager places every GUI and the modal blocker. It holds the fade cover and
// keeps the whole GUI non-interactive while any GUI plays its "Open" or "Close" animator state, or while
// input is blocked from outside.
//
// One per runtime: the first one becomes Instance(); a later one destroys its own object in its creation
// step. A destroyed instance counts as absent for the next one (the instance is kept by weak handle on the
// runtime, never in a process-wide static).
//
// The transition lock, every frame: when the number of direct children changed, the watched animators are
// rebuilt (every active animator below the canvas that has both tracked states on layer 0) and nothing else
// happens that frame. Otherwise the canvas's own group is interactable exactly when input is not blocked and
// no watched animator is inside a tracked, non-looping, playing state (0 < normalized time < 1).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/canvases/CanvasBase.h"

namespace engine::anim {
class Animator;
}

namespace Orvel::Gui::Canvases {

class StaticCanvas final : public CanvasBase {
    ENGINE_TYPE(StaticCanvas, CanvasBase)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::CanvasGroup> fadeCanvasGroup;

    // The live instance of the current runtime (or of `runtime`), or null.
    static StaticCanvas* Instance();
    static StaticCanvas* Instance(engine::Runtime& runtime);

    engine::ui::CanvasGroup* FadeCanvasGroup() const { return fadeCanvasGroup.Get(); }
    void SetInputBlock(bool blocked) { _inputBlocked = blocked; }
    engine::Vec2 ReferenceResolution();

    void Awake() override;
    void Update() override;

    static void DescribeFields(engine::FieldTable<StaticCanvas>& f);

private:
    engine::ui::CanvasGroup& OwnGroup();
    void RebuildTrackedStates();
    void RebuildWatchedAnimators();
    bool AnyTrackedTransition() const;

    bool _inputBlocked = false;
    std::array<std::int32_t, 2> _trackedStates{};
    std::vector<engine::Handle<engine::anim::Animator>> _currentAnimators;
    std::size_t _childCount = 0;
    engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
};

}  // namespace Orvel::Gui::Canvases
