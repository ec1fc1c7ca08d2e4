#pragma once
// The frame-rate display: a small overlay panel (engine/debug/DebugGui.h) in the top right corner showing
// the frames per second of the smoothed unscaled frame time and the renderer's counters of the last drawn
// frame (draw calls, GL state changes, triangles). Shown while its object is active: the
// production scene hosts it on DebugTools' frame-rate root. It takes no input, so the pointer passes through
// to the game. Headless it keeps the same reading (FramesPerSecond) without drawing.
#include "engine/core/Component.h"
#include "engine/debug/DebugGui.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/RenderBackend.h"

namespace Orvel::HyperCasualTemplate::Screens {

class FrameRateDisplay final : public engine::Component, public engine::debug::DebugPanel {
    ENGINE_TYPE(FrameRateDisplay, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;
    void DrawDebugGui(engine::Runtime& runtime) override;

    bool Visible() const { return IsActiveAndEnabled(); }
    // 0 before the first frame was timed.
    double FramesPerSecond() const;
    // The last rendered frame's counters; all zero before a frame was drawn or without a render module.
    engine::render::RenderStats RenderCounters() const;

    static void DescribeFields(engine::FieldTable<FrameRateDisplay>&) {}
};

}  // namespace Orvel::HyperCasualTemplate::Screens
