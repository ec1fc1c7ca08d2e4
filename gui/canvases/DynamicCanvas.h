#pragma once
// The canvas for elements created in code: a persistent and a temporary container, and a switch for the
// canvases of its direct children. The latest one set up is Instance() (per runtime); destroying it clears
// the instance.
#include "engine/content/ObjectReference.h"
#include "gui/canvases/CanvasBase.h"

namespace Orvel::Gui::Canvases {

class DynamicCanvas final : public CanvasBase {
    ENGINE_TYPE(DynamicCanvas, CanvasBase)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::RectTransform> _persistentContainer;
    engine::Handle<engine::ui::RectTransform> _temporaryContainer;

    static DynamicCanvas* Instance();
    static DynamicCanvas* Instance(engine::Runtime& runtime);

    engine::ui::RectTransform* PersistentContainer() const { return _persistentContainer.Get(); }
    engine::ui::RectTransform* TemporaryContainer() const { return _temporaryContainer.Get(); }
    engine::Vec2 Resolution();
    // For each direct child, last to first, that is active itself and has a canvas: enables or disables it.
    void SetCanvasesEnabled(bool enabled);

    void Awake() override;
    void OnDestroyed() override;

    static void DescribeFields(engine::FieldTable<DynamicCanvas>& f);
};

}  // namespace Orvel::Gui::Canvases
