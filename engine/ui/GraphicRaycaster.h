#pragma once
// Makes a canvas hit-testable. Put it on the canvas object (in content or with AddComponent at run time).
// It covers the canvas's subtree, nested canvases included, except nested canvases that carry a raycaster
// of their own (those are tested by theirs).
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace engine::ui {

class GraphicRaycaster : public Component {
    ENGINE_TYPE(GraphicRaycaster, Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    static void DescribeFields(FieldTable<GraphicRaycaster>&) {}
};

}  // namespace engine::ui
