#!/usr/bin/env bash
# Builds the test tree with AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer on, every report
# fatal) in build-asan/ and runs the whole suite through ctest. Display-dependent tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# ccache (when installed) may serve a fresh clone from an earlier tree's compiles: paths inside the clone are
# hashed relative to it. Settings from the environment win.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Every sanitizer report is fatal; LeakSanitizer runs at each test program's exit.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="exitcode=23${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Line tables (-g1) are all the sanitizers' reports need (function, file, line); full debug info made every
# test program about 500 MB and the tree about 10 GB, which filled the disk of a CI machine.
# A new tree is generated for Ninja where it is installed: unlike make it compiles a test program's sources
# while the libraries it links are still building, which keeps every core busy to the end. A tree made
# earlier keeps its generator (CMake refuses to switch one).
generator=()
if command -v ninja >/dev/null 2>&1 &&
    { [ ! -f build-asan/CMakeCache.txt ] || grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build-asan/CMakeCache.txt; }; then
    generator=(-G Ninja)
fi
cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DWC_SANITIZE=ON -DWC_BENCH=OFF -DWC_WERROR=ON
cmake --build build-asan -j"$jobs"

run=(ctest --test-dir build-asan --output-on-failure -j"$jobs")
log=build-asan/ctest-output.txt
if command -v xvfb-run >/dev/null 2>&1 && [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" | tee "$log"
else
    "${run[@]}" | tee "$log"
fi
# A window test that found no display reports itself as skipped: green without having run is a failure.
if grep -q "(Skipped)" "$log"; then
    echo "tools/test.sh: window tests were skipped (no display?):" >&2
    grep "(Skipped)" "$log" >&2
    exit 1
fi

# The parsers the fuzz targets cover, fuzzed 20 seconds each with clang (tools/fuzz.sh builds only the
# libraries the targets link, in unity batches like this tree; unoptimised, since for a run this short the
# compile is the cost). WC_FUZZ=0 leaves the fuzz run out (a machine without clang, a quick local pass);
# WC_FUZZ_SECONDS sets the time per target and WC_FUZZ_OPT the optimisation.
if [ "${WC_FUZZ:-1}" != 0 ]; then
    WC_FUZZ_OPT="${WC_FUZZ_OPT:--O0}" bash tools/fuzz.sh "${WC_FUZZ_SECONDS:-20}"
fi
