#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in build-fuzz/ — only the libraries they link — seeds
# their corpora from the authored content and runs each one for SECONDS (default 20), at most JOBS at once
# (default 2). Exits non-zero on the first target that finds a crash, a leak or a sanitizer report; the
# reproducer is left in build-fuzz/fuzz/ (crash-*, leak-*). Executions per target are printed at the end.
#   bash tools/fuzz.sh [SECONDS]          (WC_FUZZ_JOBS, WC_FUZZ_BUILD_JOBS, WC_FUZZ_TARGETS, WC_FUZZ_OPT: below)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${WC_FUZZ_JOBS:-2}
build=build-fuzz
# WC_FUZZ_TARGETS="fuzz_content ..." runs only those.
read -r -a targets <<<"${WC_FUZZ_TARGETS:-fuzz_content fuzz_scripted_input fuzz_stored_settings fuzz_command_line}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# -O1 with line tables only: symbolised stack traces and about twice the executions per second of -O0.
# WC_FUZZ_OPT=-O0 halves the compile instead (tools/test.sh's short run, where the compile is most of the
# cost: the seeds and a few thousand mutations per target run either way).
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="${WC_FUZZ_OPT:--O1} -gline-tables-only" -DWC_FUZZ=ON -DWC_TESTS=OFF -DWC_BENCH=OFF >/dev/null
cmake --build "$build" -j"${WC_FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}" wc_sounds

# Seed corpora: every authored file, prefixed for the content target with its kind's byte (the order of
# kPaths in fuzz/FuzzContent.cpp).
corpus=$build/corpus
rm -rf "$corpus" && mkdir -p "$corpus"/{fuzz_content,fuzz_scripted_input,fuzz_stored_settings,fuzz_command_line}
kinds=(scenes templates levels records materials sprites text index physics sounds)
for i in "${!kinds[@]}"; do
    case ${kinds[$i]} in
        index) files=(content/scenes/index.json) ;;
        text) files=(content/text/*.json) ;;
        sounds) files=("$build"/content/sounds/*.wav) ;;
        *) mapfile -t files < <(find "content/${kinds[$i]}" -name '*.json' ! -name index.json | sort) ;;
    esac
    for f in "${files[@]}"; do
        [ -f "$f" ] || continue
        { printf "\\x$(printf %02x "$i")"; cat "$f"; } >"$corpus/fuzz_content/${kinds[$i]}-$(basename "$f")"
    done
done
# A scripted session with every kind of line (pointer, key with and without phase, click on an authored GUI).
printf '%s\n' '{"t":0.5,"pointer":"down","x":100,"y":100}' '{"t":0.6,"pointer":"move","x":120,"y":100}' \
    '{"t":0.7,"pointer":"up","x":120,"y":100}' '{"t":1.0,"click":"LobbyScreen/Play"}' '{"t":1.5,"key":"f2"}' \
    '{"t":2,"key":"left","phase":"down"}' '{"t":2.4,"key":"left","phase":"up"}' \
    '{"t":2.5,"click":"DevPanel/Panel/Reset"}' '{"t":3,"key":"escape"}' >"$corpus/fuzz_scripted_input/session.jsonl"
# Stored skin lists as long as the authored collection pages make them, a fresh one and a played one.
skins=$(cat content/records/collection_page_*.json | grep -c '"preview"')
{ printf '[{"IsUnlocked":true}'; for ((i = 1; i < skins; i++)); do printf ',{"IsUnlocked":false}'; done; printf ']'; } \
    >"$corpus/fuzz_stored_settings/skins-fresh"
{ printf '[{"IsUnlocked":true}'; for ((i = 1; i < skins; i++)); do printf ',{"IsUnlocked":%s}' \
    "$([ $((i % 3)) = 0 ] && echo true || echo false)"; done; printf ']'; } >"$corpus/fuzz_stored_settings/skins-played"
cp content/text/graphicsSettings.json "$corpus/fuzz_stored_settings/graphics"
for args in "--headless --frames 600 --autoplay --seed 3" "--headless --until-results 5 --input in.jsonl --report r.json" \
    "validate content" "--profile p --content c --window 540x960 --screenshot-at 10 s.png" "--gui-demo --headless --delta 0.02"; do
    name=$(echo "$args" | tr -c 'a-z0-9' '_' | cut -c1-40)
    printf '%s' "$args" | tr ' ' '\0' >"$corpus/fuzz_command_line/$name"
done

# Inputs that once failed (fuzz/corpus/<target>/), so every run starts by checking them again.
for t in "${targets[@]}"; do
    [ -d "fuzz/corpus/$t" ] && cp fuzz/corpus/"$t"/* "$corpus/$t/" 2>/dev/null || true
done

# Runs one target; its log keeps libFuzzer's last status line ("#N DONE cov: ... exec/s: ...").
run() {
    local t=$1
    (cd "$build/fuzz" && ./"$t" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=30 \
        -max_len=65536 "../corpus/$t" >"$t.log" 2>&1)
}
failed=0
pids=()
names=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    run "$t" &
    pids+=($!)
    names+=("$t")
done
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "tools/fuzz.sh: ${names[$i]} failed; see $build/fuzz/${names[$i]}.log" >&2
        tail -n 40 "$build/fuzz/${names[$i]}.log" >&2
        failed=1
    fi
done
for t in "${targets[@]}"; do
    echo "$t: $(grep -E '^#[0-9]+' "$build/fuzz/$t.log" | tail -n 1)"
done
exit $failed
