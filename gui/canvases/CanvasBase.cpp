#include "gui/canvases/CanvasBase.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"

namespace Orvel::Gui::Canvases {

void CanvasBase::Awake() {
    _canvasTransform = engine::Handle<engine::ui::RectTransform>(engine::ui::RectOf(GetObject()));
    _canvasScaler = engine::Handle<engine::ui::CanvasScaler>(GetComponent<engine::ui::CanvasScaler>());
    _canvas = engine::Handle<engine::ui::Canvas>(GetComponent<engine::ui::Canvas>());
    if (!_canvasScaler) {
        Orvel::Utils::OrvelLog::LogError(
            "[" + GetType().Name() + "] No CanvasScaler found on " + std::string(GetObject().Name()), this);
        return;
    }
    // The engine keeps only roots across scene loads. A canvas authored under another object leaves it and
    // becomes a root of its own: keeping the parent instead would carry the parent's other children along,
    // and a screen-space canvas takes its layout from the screen, not from its parent.
    if (GetObject().Parent())
        GetObject().SetParent(nullptr, false);
    GetRuntime().DontDestroyOnLoad(GetObject());
}

void CanvasBase::Start() {
    auto* scaler = Scaler();
    if (!scaler) {
        Orvel::Utils::OrvelLog::LogError("[" + GetType().Name() + "] Cannot scale " +
                                             std::string(GetObject().Name()) + ": no CanvasScaler",
                                         this);
        return;
    }
    scaler->SetMode(GetUiScaleMode());
    _scaledForWidth = GetRuntime().Screen().width;
    scaler->SetScaleFactor(static_cast<float>(_scaledForWidth) / kReferenceWidth);
}

void CanvasBase::LateUpdate() {
    const int width = GetRuntime().Screen().width;
    if (_scaledForWidth == 0 || width == _scaledForWidth)
        return;
    if (auto* scaler = Scaler()) {
        _scaledForWidth = width;
        scaler->SetScaleFactor(static_cast<float>(width) / kReferenceWidth);
    }
}

engine::Rect CanvasBase::CanvasRect() const {
    auto* rect = _canvasTransform.Get();
    return rect ? rect->GetRect() : engine::Rect{};
}

engine::ui::CanvasScaler* CanvasBase::Scaler() {
    if (!_canvasScaler)
        _canvasScaler = engine::Handle<engine::ui::CanvasScaler>(GetComponent<engine::ui::CanvasScaler>());
    return _canvasScaler.Get();
}

}  // namespace Orvel::Gui::Canvases
