#!/usr/bin/env bash
# Soak: the headless autoplay player plays RESULTS level results (default 1000) on each of four seeds, in
# parallel, on the optimised build (build/). Fails when
#   - a run stalls: no result within 300 s of game time (the run is capped at RESULTS x 300 s of game time
#     and must reach its count; every level in the report must last at most 300 s), or
#   - its resident memory grows by more than 10 % between the 100th result and the last one.
# Then a shorter pass (SANITIZER_RESULTS, default 30, one seed) on the sanitizer build (build-asan/) fails
# on any sanitizer report. Prints the figures of every run.
#   bash tools/soak.sh [RESULTS] [SANITIZER_RESULTS]
set -euo pipefail
cd "$(dirname "$0")/.."
results=${1:-1000}
asan_results=${2:-30}
seeds=(1 2 3 4)
out=${WC_SOAK_DIR:-build/soak}
rm -rf "$out" && mkdir -p "$out"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWC_TESTS=OFF -DWC_BENCH=OFF >/dev/null
cmake --build build -j"${WC_JOBS:-3}" --target wobblecrash
frames=$((results * 300 * 60))

# Polls one run: every half second its RSS (kB) and the results so far (level events in its analytics).
watch_run() {
    local pid=$1 profile=$2 log=$3
    while kill -0 "$pid" 2>/dev/null; do
        local rss count
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
        count=$(grep -cE '"Level_(win|fail)"' "$profile/analytics.jsonl" 2>/dev/null || true)
        [ -n "$rss" ] && echo "$count $rss" >>"$log"
        sleep 0.5
    done
}

failed=0
pids=()
for seed in "${seeds[@]}"; do
    profile=$out/profile-$seed
    mkdir -p "$profile"
    ./build/wobblecrash --headless --autoplay --seed "$seed" --until-results "$results" --frames "$frames" \
        --profile "$profile" --report "$out/report-$seed.json" >"$out/run-$seed.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    watch_run "$pid" "$profile" "$out/rss-$seed.txt" &
done
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "soak: seed ${seeds[$i]} exited with an error; see $out/run-${seeds[$i]}.log" >&2
        failed=1
    fi
done
wait

for seed in "${seeds[@]}"; do
    python3 - "$out/report-$seed.json" "$out/rss-$seed.txt" "$results" "$seed" <<'PY' || failed=1
import json, sys
report, rss_file, wanted, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
r = json.load(open(report))
levels = r["levels"]
longest = max((l["duration"] for l in levels), default=0)
samples = [tuple(map(int, line.split())) for line in open(rss_file) if len(line.split()) == 2]
def rss_at(n):
    at = [kb for count, kb in samples if count >= n]
    return at[0] if at else None
early, late = rss_at(min(100, wanted)), (samples[-1][1] if samples else None)
growth = (late - early) / early * 100 if early and late else float("nan")
wins = sum(1 for l in levels if l["result"] == "win")
print(f"seed {seed}: {len(levels)} results ({wins} wins) in {r['gameTime']:.0f} s of game time, "
      f"{r['wall_seconds']:.0f} s wall ({r['wall_gameSecondsPerSecond']:.0f}x), longest level {longest:.1f} s, "
      f"RSS {early} kB at result {min(100, wanted)} -> {late} kB at the end ({growth:+.1f} %)")
bad = []
if len(levels) < wanted:
    bad.append(f"stalled: {len(levels)} of {wanted} results")
if longest > 300:
    bad.append(f"a level lasted {longest:.0f} s of game time")
if growth == growth and growth > 10:
    bad.append(f"RSS grew {growth:.1f} %")
if bad:
    print(f"soak: seed {seed}: " + "; ".join(bad), file=sys.stderr)
    sys.exit(1)
PY
done

# The sanitizer pass: fewer results, every report fatal.
if [ -x build-asan/wobblecrash ]; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    mkdir -p "$out/profile-asan"
    if ./build-asan/wobblecrash --headless --autoplay --seed 5 --until-results "$asan_results" \
        --frames $((asan_results * 300 * 60)) --profile "$out/profile-asan" --report "$out/report-asan.json" \
        >"$out/run-asan.log" 2>&1; then
        echo "sanitizer pass: $(python3 -c "import json;r=json.load(open('$out/report-asan.json'));print(len(r['levels']),'results, clean')")"
    else
        echo "soak: the sanitizer pass failed; see $out/run-asan.log" >&2
        failed=1
    fi
else
    echo "soak: build-asan/wobblecrash is missing (bash tools/test.sh builds it); sanitizer pass skipped" >&2
    failed=1
fi
exit $failed
