// A warm frame of the render workload (20 ragdolls, 50 balls, sparks, a 30-element GUI with a world-space
// health bar) builds without touching the heap. Counted by replacing the global operator new in this test
// program; the counter only counts while a test asks it to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

#include "bench/RenderFrameScene.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/render/RenderModule.h"
#include "engine/render/UiRendering.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Out of line so a debugger can stop on a counted allocation ("break CountedAllocation").
[[gnu::noinline]] void CountedAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        CountedAllocation();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) {
        CountedAllocation();
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

long CountAllocations(const std::function<void()>& fn) {
    g_allocations = 0;
    g_counting = true;
    fn();
    g_counting = false;
    return g_allocations.load();
}

TEST(WarmFrame, BuildingTheFrameAllocatesNothingOnceWarm) {
    std::ostringstream log;
    HeadlessOptions o;
    o.screen = ScreenSettings::Make(540, 960, 320);
    o.logOutput = &log;
    o.diagnosticsOutput = &log;
    HeadlessRuntime rt(o);
    auto& module = rt.AddModule<render::RenderModule>();
    render::InstallUiRendering(rt);
    wc_bench::BuildRenderFrameScene(rt);
    for (int i = 0; i < 5; ++i) {
        rt.Step();
        module.BuildFrame(rt);
    }
    const render::RenderFrame& f = module.Frame();
    ASSERT_EQ(f.Cameras().size(), 1u);
    EXPECT_EQ(f.Cameras()[0].meshes.size(), 20u * 11u + 50u);
    EXPECT_FALSE(f.Cameras()[0].particles.empty());
    EXPECT_EQ(f.Cameras()[0].worldQuads.size(), 1u);
    EXPECT_GE(f.Canvases().size(), 2u);
    rt.Step();
    EXPECT_EQ(CountAllocations([&] { module.BuildFrame(rt); }), 0);
}

}  // namespace
