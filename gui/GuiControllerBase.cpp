/*
 * Applies a GUI's display mode and its hidden state. Setup decides whether the GUI works with a
 * canvas of its own, and Hide picks its way of hiding from that choice, so Setup has to come
 * first.
 */
#include "gui/GuiControllerBase.h"

#include "engine/ui/RectTransform.h"

namespace Orvel::Gui {

void GuiControllerBase::Setup(DisplayMode displayMode) {
    _displayMode = displayMode;
    if (!InOwnCanvas()) {
        // A canvas left from an earlier dialog show must not keep sorting a screen above the dialogs.
        if (auto* stale = _canvas.Get())
            stale->SetOverrideSorting(false);
        _canvas.Reset();
        return;
    }
    auto* canvas = GetComponent<engine::ui::Canvas>();
    if (!canvas) {
        canvas = &GetObject().AddComponent<engine::ui::Canvas>();
        canvas->SetAdditionalShaderChannels(engine::ui::kChannelTexCoord1 | engine::ui::kChannelTexCoord2 |
                                            engine::ui::kChannelTexCoord3);
    }
    _canvas = engine::Handle<engine::ui::Canvas>(canvas);
}

void GuiControllerBase::Hide(bool hidden) {
    _isHidden = hidden;
    // The handle is null after a non-dialog Setup even if the object still carries a Canvas, so
    // such a GUI is moved instead. Showing it again sets the position to zero, not to where it was
    // before.
    if (auto* canvas = _canvas.Get()) {
        canvas->SetEnabled(!hidden);
    } else if (auto* rect = ThisUiRect()) {
        rect->SetAnchoredPosition(hidden ? engine::Vec2{5000, 0} : engine::Vec2{0, 0});
    } else {
        GetTransform().SetLocalPosition(hidden ? engine::Vec3{5000, 0, 0} : engine::Vec3{});
    }
    OnHide(hidden);
    HiddenStateChanged.Invoke(hidden);
}

void GuiControllerBase::DescribeFields(engine::FieldTable<GuiControllerBase>& f) {
    f.Base<Orvel::UI::UICanvasGroupBase>().Field("_dontDestroyWhenClose",
                                                 &GuiControllerBase::_dontDestroyWhenClose);
}

}  // namespace Orvel::Gui
