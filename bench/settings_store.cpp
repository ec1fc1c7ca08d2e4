// Cost of one durable settings write (a committed, fsynced transaction) and of a read, in a temporary
// profile folder. The figure depends on the file system's fsync: run it on the disk the profile lives on
// (TMPDIR=~/.cache ./build/bench/settings_store), not only on a tmpfs /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/SettingsStore.h"

namespace {

class TempProfile {
public:
    TempProfile()
        : _path(std::filesystem::temp_directory_path() / ("wc-bench-store-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempProfile() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void BM_DurableSetInt(benchmark::State& state) {
    TempProfile profile;
    engine::SettingsStore store({profile.Path()});
    int value = 0;
    for (auto _ : state)
        store.SetInt("Money", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempProfile profile;
    engine::SettingsStore store({profile.Path()});
    store.SetInt("Money", 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("Money"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
