#include "engine/physics/ScreenRay.h"

namespace engine {
namespace {

// Screen pixel to normalised device coordinates (-1..1 on both axes).
Vec2 ToNdc(Vec2 screen, const Viewport& vp) {
    return {(screen.x - vp.x) / vp.width * 2.f - 1.f, (screen.y - vp.y) / vp.height * 2.f - 1.f};
}

// The points of the pixel on the near and far planes, in view space.
void ViewSpaceSegment(Vec2 screen, const Mat4& projection, const Viewport& vp, Vec3& nearPoint,
                      Vec3& farPoint) {
    const Vec2 ndc = ToNdc(screen, vp);
    const Mat4 inv = projection.Inverse();
    nearPoint = inv.MultiplyPoint({ndc.x, ndc.y, -1.f});
    farPoint = inv.MultiplyPoint({ndc.x, ndc.y, 1.f});
}

}  // namespace

Ray ScreenPointToRay(Vec2 screen, const Mat4& view, const Mat4& projection, const Viewport& viewport) {
    Vec3 n, f;
    ViewSpaceSegment(screen, projection, viewport, n, f);
    const Mat4 toWorld = view.Inverse();
    const Vec3 origin = toWorld.MultiplyPoint3x4(n);
    const Vec3 far = toWorld.MultiplyPoint3x4(f);
    return {origin, (far - origin).Normalized()};
}

Vec3 ScreenToWorldPoint(Vec2 screen, float depth, const Mat4& view, const Mat4& projection,
                        const Viewport& viewport) {
    Vec3 n, f;
    ViewSpaceSegment(screen, projection, viewport, n, f);
    // The camera looks along +z in view space, so depth is the view-space z of the wanted point.
    const float span = f.z - n.z;
    const float t = span != 0.f ? (depth - n.z) / span : 0.f;
    return view.Inverse().MultiplyPoint3x4(Vec3::Lerp(n, f, t));
}

}  // namespace engine
