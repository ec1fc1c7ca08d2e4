#include "engine/services/DeviceRating.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr int kRuns = 3;
constexpr int kBodies = 48;
constexpr int kSteps = 60;
constexpr int kMatrixProducts = 20000;
// Work units of one run: each body-step counts one, each matrix product one tenth (a product is far
// cheaper than a body's step; the weighting keeps both halves of the work visible in the score).
constexpr double kUnits = kBodies * kSteps + kMatrixProducts / 10.0;

// A pile of spheres dropped onto a floor box: broadphase, contacts and the solver all take part.
void PhysicsWork() {
    PhysicsWorld world;
    BodyDesc floor;
    floor.type = BodyType::Static;
    world.AddShape(world.CreateBody(floor), ShapeDesc::Box({20, 1, 20}));
    for (int i = 0; i < kBodies; ++i) {
        BodyDesc ball;
        ball.pose.position = {static_cast<float>(i % 6) * 0.9f - 2.5f, 1.f + static_cast<float>(i / 6),
                              static_cast<float>(i % 3) * 0.3f};
        world.AddShape(world.CreateBody(ball), ShapeDesc::Sphere(0.4f));
    }
    for (int s = 0; s < kSteps; ++s)
        world.Step(0.02f);
}

// Chained transform products, the renderer's per-object work. The result is returned so the optimiser
// cannot drop the loop.
float MatrixWork() {
    Mat4 accumulated = Mat4::Identity();
    const Mat4 step = Mat4::TRS({0.01f, 0.02f, 0.03f}, Quat::Euler(0.5f, 1.f, 1.5f), {1.f, 1.f, 1.f});
    for (int i = 0; i < kMatrixProducts; ++i)
        accumulated = accumulated * step;  // rotation and a small translation: the values stay bounded
    return accumulated.m[3][0];
}
}  // namespace

float DeviceRating::MeasureSystem() {
    try {
        double total = 0;
        volatile float sink = 0;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            PhysicsWork();
            sink = sink + MatrixWork();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!(seconds > 0))
                return 0.f;
            total += kUnits / seconds / 1000.0;
        }
        const double average = total / kRuns;
        return std::isfinite(average) ? static_cast<float>(average) : 0.f;
    } catch (const std::exception&) {
        return 0.f;
    }
}

float DeviceRating::AverageScore() {
    if (_score)
        return *_score;
    ++_measurements;
    float score = 0.f;
    try {
        score = _source ? _source() : MeasureSystem();
    } catch (const std::exception&) {
        score = 0.f;
    }
    if (!std::isfinite(score) || score < 0.f)
        score = 0.f;
    _score = score;
    return score;
}

}  // namespace engine
