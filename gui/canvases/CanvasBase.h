#pragma once
// The base of the GUI's two screen-space canvases: caches the canvas, its scaler and rectangle, keeps the
// canvas across scene changes (a canvas authored under another object is detached from it and kept as a
// root of its own; its former parent stays in its scene) and, at its first frame, scales the UI uniformly
// from a reference width of 1080 pixels (constant pixel size, factor = screen width / 1080). The object needs
// a canvas and a canvas scaler; without a scaler the error is logged and the canvas neither survives scene
// changes nor scales.
//
// The window can be resized (the game's screen is a 9 : 16 view boxed in it): after the first frame the
// factor follows every change of the screen width, checked once per frame in the late update, so the GUI
// keeps its layout at any window size instead of keeping the scale of the first frame.
#include "engine/reflect/FieldTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Orvel::Gui::Canvases {

class CanvasBase : public engine::Component {
    ENGINE_TYPE(CanvasBase, engine::Component)

public:
    static constexpr float kReferenceWidth = 1080;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    virtual engine::ui::ScaleMode GetUiScaleMode() const { return engine::ui::ScaleMode::ConstantPixelSize; }

    engine::ui::Canvas* CanvasObject() const { return _canvas.Get(); }
    engine::ui::RectTransform* CanvasUiRect() const { return _canvasTransform.Get(); }
    engine::Rect CanvasRect() const;

protected:
    engine::ui::CanvasScaler* Scaler();

private:
    engine::Handle<engine::ui::CanvasScaler> _canvasScaler;
    engine::Handle<engine::ui::RectTransform> _canvasTransform;
    engine::Handle<engine::ui::Canvas> _canvas;
    int _scaledForWidth = 0;  // the screen width the factor was last set for (0: not yet)
};

}  // namespace Orvel::Gui::Canvases
