/*
 * Connects the UI and particle drawers and the text measurer to a runtime. InstallUiRendering
 * loads the font, registers both drawers if there is a render module, and gives UI layout a
 * callback into Measure. The destructor takes all of this back, guided by installed_, which also
 * makes a repeated install do nothing.
 */
#include "engine/render/UiRendering.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace engine::render {

UiRendering::~UiRendering() {
    if (!installed_) {
        return;
    }
    if (auto* module = runtime_.FindModule<RenderModule>()) {
        module->RemoveContributor(ui_);
        module->RemoveContributor(particles_);
    }
    // The measurer holds a raw pointer to this object, so it must be replaced before the object
    // goes away.
    if (auto* ui = runtime_.FindModule<ui::UiModule>()) {
        ui->SetTextMeasurer({});
    }
}

const GlyphAtlas& UiRendering::Font() {
    if (auto* module = runtime_.FindModule<RenderModule>()) {
        return module->Font();
    }
    if (!ownFont_) {
        ownFont_.emplace(GlyphAtlas::FromFile(GlyphAtlas::kDefaultFont));
    }
    return *ownFont_;
}

Vec2 UiRendering::Measure(const ui::Text& text) {
    TextStyle style;
    style.fontSize = text.FontSize();
    style.richText = text.RichText();
    constexpr float kUnbounded = 1e7f;
    LayoutText(Font(), text.GetText(), {0, 0, kUnbounded, kUnbounded}, style, scratch_);
    return scratch_.size;
}

void InstallUiRendering(Runtime& runtime) {
    UiRendering* rendering = runtime.Holder<UiRendering>();
    if (!rendering || rendering->installed_) {
        return;
    }
    (void)rendering->Font();  // a missing font is a start-up error, not a per-frame one
    if (auto* module = runtime.FindModule<RenderModule>()) {
        module->AddContributor(rendering->ui_);
        module->AddContributor(rendering->particles_);
    }
    ui::UiModule::Of(runtime).SetTextMeasurer(
        [rendering](const ui::Text& text) { return rendering->Measure(text); });
    // Set last: if loading the font throws, the destructor finds nothing to undo.
    rendering->installed_ = true;
}

}  // namespace engine::render
