#pragma once
// The layout pass over a subtree: for the horizontal axis, then the vertical one, every active layout group
// computes its sizes bottom-up, then places its children top-down (a ContentSizeFitter sizes its own
// rectangle first).
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Implemented by components that act after each layout pass (phase 8, and forced updates). Register with
// UiModule::AddLayoutFinishedHandler (typically in OnEnabled) and remove in OnDisabled.
class ILayoutFinishedHandler {
    ENGINE_ROOT_INTERFACE(ILayoutFinishedHandler)
public:
    virtual ~ILayoutFinishedHandler() = default;
    virtual void OnLayoutFinished() = 0;
};

// Lays out the subtree under `root` now (works on dormant templates and trees outside any canvas too).
void RebuildLayout(SceneObject& root);
inline void ForceRebuildLayoutImmediate(RectTransform& rect) {
    RebuildLayout(rect.GetObject());
}

}  // namespace engine::ui
