#pragma once
// A canvas: the root of a UI tree that is drawn and hit-tested as one layer.
//
// Screen-space overlay: a root canvas covers the screen; each frame (phase 8, and when enabled) its
// RectTransform is set to the screen size in UI units (pixels / scale factor) and scaled by the factor,
// so the world corners of every element below it are screen pixels (origin bottom-left, y up).
// World space: the canvas keeps its own RectTransform (size = sizeDelta) and world pose, e.g. a health bar
// above a ragdoll. World-space canvases are drawn but not hit-tested (there is no camera ray here).
//
// Sorting: a root canvas sorts by its sortingOrder; a nested canvas sorts with its parent unless
// overrideSorting is set. Within one sorting order, sibling order is draw order (later is on top).
// The canvas object needs a RectTransform (create it with CreateObject<RectTransform>); the scale factor
// comes from a CanvasScaler on the root canvas's object (1 without one).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, WorldSpace };

// Vertex channels beyond position/colour/uv0 that materials of this canvas read. Stored for the renderer.
enum ShaderChannel : std::uint32_t {
    kChannelNone = 0,
    kChannelTexCoord1 = 1u << 0,
    kChannelTexCoord2 = 1u << 1,
    kChannelTexCoord3 = 1u << 2,
    kChannelNormal = 1u << 3,
    kChannelTangent = 1u << 4,
};

class Canvas : public Component {
    ENGINE_TYPE(Canvas, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }
    std::uint32_t AdditionalShaderChannels() const { return _shaderChannels; }
    void SetAdditionalShaderChannels(std::uint32_t channels) { _shaderChannels = channels; }

    // The nearest enabled canvas above this one, or null for a root canvas.
    Canvas* ParentCanvas() const;
    Canvas& RootCanvas();
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    // The order this canvas's contents sort by among all canvases.
    int EffectiveSortingOrder() const;
    // Pixels per UI unit (the root canvas's scaler; 1 without one).
    float ScaleFactor() const;
    RectTransform* Rect() const { return RectOf(GetObject()); }

    // Fits a root overlay canvas to the screen; nothing for other canvases.
    void FitToScreen(Vec2 screenPixels);

    static void DescribeFields(FieldTable<Canvas>& f);

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    std::uint32_t _shaderChannels = kChannelNone;
};

// The nearest enabled canvas at or above the object, or null.
Canvas* CanvasOf(const SceneObject& object);

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::RenderMode, {engine::ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {engine::ui::RenderMode::WorldSpace, "WorldSpace"});
