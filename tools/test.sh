#!/usr/bin/env bash
# Builds the test tree with AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer on, every report
# fatal) in build-asan/ and runs the whole suite through ctest. Display-dependent tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DWC_SANITIZE=ON -DWC_BENCH=OFF
cmake --build build-asan -j"$jobs"

run=(ctest --test-dir build-asan --output-on-failure -j"$jobs")
if command -v xvfb-run >/dev/null 2>&1 && [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
    "${run[@]}"
fi
