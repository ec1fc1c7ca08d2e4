/*
 * Makes rotations from an axis, three angles or a view direction, reads angles back, and blends or
 * compares rotations. Euler and EulerAngles share one axis order, so a change to either must be
 * matched in the other. Slerp and Angle expect unit quaternions and don't normalize their inputs.
 */
#include "engine/math/Quat.h"

#include <algorithm>

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    // Applying a quaternion to a vector uses it twice, so it stores half the angle: 90 degrees
    // about +z gives z = w = 0.7071.
    const float h = degrees * kDegToRad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

float Quat::Norm() const {
    return std::sqrt(x * x + y * y + z * z + w * w);
}

Quat Quat::Normalized() const {
    const float n = Norm();
    // The finite test also catches NaN, which the comparison lets through.
    if (n < 1e-12f || !std::isfinite(n))
        return Identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const Quat q = Normalized();
    const float sinX = 2.f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Near a pitch of 90 degrees both arguments of the usual atan2 calls approach zero, leaving
    // yaw and roll undetermined. The limit snaps pitches within about 0.26 degrees of vertical.
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put all of the remaining rotation into y.
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    auto wrap = [](float a) {
        a = std::fmod(a, 360.f);
        if (a < 0)
            a += 360.f;
        // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float, which must
        // become 0 to stay below the upper bound.
        return a >= 360.f ? 0.f : a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f)
        return Identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrLength() < 1e-12f)
        r = Vec3::Cross(Vec3::Forward(), f);  // up parallel to forward
    r = r.Normalized();
    const Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch divides by four times a component whose size is at least 0.5, avoiding a
    // near-zero divisor. For r, u, f along +x, +y, +z the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.f + r.x - u.y - f.z) * 2.f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.f + u.y - r.x - f.z) * 2.f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.f + f.z - r.x - u.y) * 2.f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal inputs sin(th) approaches zero, so a normalized linear blend replaces the
    // division below.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float th = std::acos(std::clamp(d, -1.f, 1.f));
    const float s = std::sin(th);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. t is not clamped, so values outside
    // that range extrapolate.
    const float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, keeping the result within 0 to 180 degrees.
    // Rounding can push the dot product above 1, where acos gives NaN, hence the min.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.f * std::acos(std::min(d, 1.f)) * kRadToDeg;
}

}  // namespace engine
