#!/usr/bin/env bash
# Everything Quorvale needs on a fresh Debian machine, in one command. Each mode builds with one of the
# presets of CMakePresets.json (cmake --list-presets shows them):
#   ./build.sh run [DIR]       install what is missing, build (dev), start the program on DIR (default examples/)
#   ./build.sh test            install what is missing, build (dev), run every test
#   ./build.sh bench           build (bench), run the benchmarks, then the whole-process comparisons (the
#                              translation memory's against Translate Toolkit's pot2po takes about 15 minutes)
#   ./build.sh asan            the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (asan)
#   ./build.sh fuzz [SECONDS]  build the libFuzzer targets (fuzz) and run each for SECONDS (default 60)
#   ./build.sh test-windows    cross-build for Windows (windows-x64) and run the tests under Wine
#   ./build.sh package         the Debian package (release) and the Windows zip (windows-x64) in dist/
#   ./build.sh format [--check]  apply the house style (.clang-format) to the C++ sources, or only check it
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source tools/common.sh

JOBS=${JOBS:-$(nproc)}

# configure_and_build PRESET [TARGET...]
configure_and_build() {
    local preset=$1
    shift
    install_packages "${QUORVALE_PACKAGES[@]}"
    install_npm_if_missing
    cmake --preset "$preset"
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build --preset "$preset" -j "$JOBS" "${targets[@]}"
}

mode=${1:-test}
[ $# -gt 0 ] && shift
case "$mode" in
    test)
        configure_and_build dev
        install_sarif_multitool build
        install_xliff_schema
        ctest --preset dev -j "$JOBS"
        ;;
    run)
        configure_and_build dev
        exec tools/run.sh build "$@"
        ;;
    bench)
        configure_and_build bench
        build-bench/bench/quorvale_bench "$@"
        python3 bench/process_bench.py build-bench
        build-bench/bench/quorvale_memory_bench
        # Translate Toolkit is Debian's: its Python, not another one on PATH. pot2po's quarter of an hour is
        # spent once and its output kept in build-bench/pot2po-cache; QUORVALE_POT2PO=run runs it again,
        # skip leaves it out.
        /usr/bin/python3 bench/memory_pot2po.py build-bench --pot2po "${QUORVALE_POT2PO:-cached}"
        ;;
    asan | fuzz | test-windows | package)
        exec "tools/$mode.sh" "$@"
        ;;
    format)
        exec tools/format.sh "$@"
        ;;
    *)
        echo "usage: ./build.sh [test | run [DIR] | bench | asan | fuzz [SECONDS] | test-windows | package |" \
             "format [--check]]" >&2
        exit 2
        ;;
esac
