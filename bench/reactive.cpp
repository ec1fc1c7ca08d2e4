// Cost of the reactive layer's hot paths: a property change heard by one subscriber, a command heard by ten,
// and one frame of a task that waits a frame at a time.
#include <benchmark/benchmark.h>

#include <vector>

#include "reactive/Awaitables.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/Scheduler.h"
#include "reactive/Task.h"

namespace {

void PropertyChangeToOneSubscriber(benchmark::State& state) {
    rx::ObservableProperty<int> property(0);
    long sum = 0;
    rx::Disposable sub = property.Subscribe([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state)
        property.Set(++value);
    benchmark::DoNotOptimize(sum);
    sub.Dispose();
}
BENCHMARK(PropertyChangeToOneSubscriber);

void CommandToTenSubscribers(benchmark::State& state) {
    rx::Command<> command;
    long count = 0;
    std::vector<rx::Disposable> subs;
    for (int i = 0; i < 10; ++i)
        subs.push_back(command.Subscribe([&count] { ++count; }));
    for (auto _ : state)
        command.Execute();
    benchmark::DoNotOptimize(count);
    for (auto& s : subs)
        s.Dispose();
}
BENCHMARK(CommandToTenSubscribers);

void TaskWaitingOneFrameAtATime(benchmark::State& state) {
    rx::Scheduler scheduler;
    rx::Scheduler::CurrentScope scope(scheduler);
    rx::FrameTimes times;
    long frames = 0;
    auto loop = [&frames]() -> rx::Task<> {
        for (;;) {
            co_await rx::NextFrames(1);
            ++frames;
        }
    };
    rx::Lifetime owner;
    rx::Task<> task = loop().BindTo(owner.Ref());
    for (auto _ : state) {
        ++times.frame;
        scheduler.BeginFrame(times);
        scheduler.Run(rx::Slot::Routines);
    }
    benchmark::DoNotOptimize(frames);
}
BENCHMARK(TaskWaitingOneFrameAtATime);

}  // namespace

BENCHMARK_MAIN();
