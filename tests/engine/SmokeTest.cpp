/*
 * Steps a headless runtime three times and expects three Update calls on a component, which shows
 * that the frame loop reaches components.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/HeadlessRuntime.h"

namespace {
class Counter : public engine::Component {
    ENGINE_TYPE(Counter, engine::Component)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

TEST(EngineSmoke, UpdatesRun) {
    engine::HeadlessRuntime rt;
    auto& obj = rt.CreateObject("A");
    auto& c = obj.AddComponent<Counter>();
    rt.Step(3);
    EXPECT_EQ(c.updates, 3);
}
