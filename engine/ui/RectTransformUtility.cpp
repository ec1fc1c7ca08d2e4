#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint) {
    Canvas* canvas = rect.GetObject().GetComponentInParent<Canvas>(true);
    if (canvas && canvas->RootCanvas().GetRenderMode() == RenderMode::WorldSpace)
        return std::nullopt;
    // The point lies on the screen plane; take it into the rectangle's space along the rectangle's normal.
    const Mat4 toWorld = rect.LocalToWorldMatrix();
    const Vec3 origin = toWorld.MultiplyPoint3x4({0, 0, 0});
    const Vec3 xAxis = toWorld.MultiplyVector({1, 0, 0});
    const Vec3 yAxis = toWorld.MultiplyVector({0, 1, 0});
    // Solve origin + u * xAxis + v * yAxis = point in screen x/y (the rectangle's plane seen head-on).
    const float det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f)
        return std::nullopt;
    const float dx = screenPoint.x - origin.x, dy = screenPoint.y - origin.y;
    const float u = (dx * yAxis.y - dy * yAxis.x) / det;
    const float v = (xAxis.x * dy - xAxis.y * dx) / det;
    if (!std::isfinite(u) || !std::isfinite(v))
        return std::nullopt;
    return Vec2{u, v};
}

}  // namespace engine::ui
