#pragma once
// An editor marker: a solid sphere of Color and Radius at its position, for level designers. The game has
// no editor view, so in play (window or headless) it draws nothing and costs nothing; the values are kept
// so authored levels load and copy them.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"

class GizmoDrawer : public engine::Component {
    ENGINE_TYPE(GizmoDrawer, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Color Color = engine::Color::White();
    float Radius = 1;

    static void DescribeFields(engine::FieldTable<GizmoDrawer>& f) {
        f.Field("Color", &GizmoDrawer::Color).Field("Radius", &GizmoDrawer::Radius);
    }
};
