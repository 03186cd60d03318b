#!/usr/bin/env bash
# ./build.sh fuzz [SECONDS]: builds the libFuzzer targets with clang in build-fuzz (the fuzz preset), writes
# their seed corpora, and runs each target for SECONDS (by default the targets share 360 seconds, so that a
# new target does not make the run longer). Any crash, leak, sanitizer report or
# timeout fails the run; the input that caused it is left in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh

seconds=${1:-}
if [ -z "$seconds" ]; then
    seconds=360
    shared=1
fi
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: ./build.sh fuzz [SECONDS]  (a whole number above 0)" >&2
    exit 2
fi

install_packages cmake ninja-build clang libclang-rt-dev python3 libpugixml-dev
BUILD_DIR=build-fuzz
cmake --preset fuzz
cmake --build --preset fuzz -j "${JOBS:-2}"

seeds="$BUILD_DIR/seeds"
rm -rf "$seeds"
python3 fuzz/make_seeds.py "$seeds"

targets=$(cd "$BUILD_DIR/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
if [ -n "${shared:-}" ]; then
    count=$(echo "$targets" | wc -w)
    seconds=$((seconds / count))
fi

# Each target picks its own code page (QUORVALE_CODEPAGE overrides it); the corpus grows from run to run.
status=0
for target in $targets; do
    corpus="$BUILD_DIR/corpus/$target"
    findings="$BUILD_DIR/findings/$target"
    mkdir -p "$corpus" "$findings"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$findings/")
    [ -f "$seeds/$target.dict" ] && options+=(-dict="$seeds/$target.dict")
    seed_dirs=()
    [ -d "$seeds/$target" ] && seed_dirs+=("$seeds/$target")
    echo "== fuzz_$target for ${seconds}s"
    if "$BUILD_DIR/fuzz/fuzz_$target" "${options[@]}" "$corpus" "${seed_dirs[@]}" \
        > "$BUILD_DIR/fuzz_$target.log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$BUILD_DIR/fuzz_$target.log" || true
    else
        echo "fuzz_$target FAILED; its log:" >&2
        tail -n 60 "$BUILD_DIR/fuzz_$target.log" >&2
        status=1
    fi
done
exit "$status"
