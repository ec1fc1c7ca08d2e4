#pragma once
// Installs the drawing of UI canvases and particle systems on a runtime, and the text measurer UI layout
// uses. Call it once after the RenderModule is added (the window build adds it before the game's set-up);
// without a render module nothing is drawn, but layout still measures texts with the same glyph atlas, so
// headless runs lay out exactly like windowed ones.
//
// The runtime's UiRendering holder owns the drawers; it takes them off the render module when destroyed.
// Throws std::runtime_error naming the font file when the UI font cannot be read.
#include <optional>

#include "engine/core/RuntimeFwd.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiDrawer.h"

namespace engine::ui {
class Text;
}

namespace engine::render {

class UiRendering {
public:
    explicit UiRendering(Runtime& runtime) : runtime_(runtime) {}
    ~UiRendering();
    UiRendering(const UiRendering&) = delete;
    UiRendering& operator=(const UiRendering&) = delete;

    UiDrawer& Ui() { return ui_; }
    ParticleDrawer& Particles() { return particles_; }
    // The render module's font, or an atlas of the same font baked here when there is no render module.
    const GlyphAtlas& Font();
    // A text's preferred size in UI units: the widest line and the height of its lines at its font size.
    Vec2 Measure(const ui::Text& text);

private:
    friend void InstallUiRendering(Runtime& runtime);
    Runtime& runtime_;
    UiDrawer ui_;
    ParticleDrawer particles_;
    std::optional<GlyphAtlas> ownFont_;
    TextLayoutResult scratch_;
    bool installed_ = false;
};

void InstallUiRendering(Runtime& runtime);

}  // namespace engine::render
