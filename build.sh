#!/usr/bin/env bash
# Everything Quorvale needs on a fresh Debian machine, in one command:
#   ./build.sh run [DIR]      install what is missing, build, start the program on DIR (default examples/)
#   ./build.sh test           install what is missing, build, run every test
#   ./build.sh bench          build in Release, run the benchmark, then the whole-process comparisons
#   ./build.sh asan           the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh fuzz [SECONDS] build the libFuzzer targets and run each for SECONDS (default 60)
#   ./build.sh test-windows   cross-build for Windows and run the core and command-line tests under Wine
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source tools/common.sh

JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}

configure_and_build() {
    install_packages "${QUORVALE_PACKAGES[@]}"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVALE_BUILD_GUI=ON -DQUORVALE_BUILD_TESTS=ON "$@"
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

mode=${1:-test}
[ $# -gt 0 ] && shift
case "$mode" in
    test)
        configure_and_build
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
        ;;
    run)
        configure_and_build
        exec tools/run.sh "$BUILD_DIR" "$@"
        ;;
    bench)
        BUILD_DIR=build-release
        install_packages "${QUORVALE_PACKAGES[@]}"
        cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVALE_BUILD_GUI=ON -DQUORVALE_BUILD_TESTS=OFF
        cmake --build "$BUILD_DIR" -j "$JOBS" --target quorvale_bench quorvale_benchtool quorvale-cli quorvale_refresh_bench
        "$BUILD_DIR/bench/quorvale_bench" "$@"
        python3 bench/process_bench.py "$BUILD_DIR"
        ;;
    asan | fuzz | test-windows)
        exec "tools/$mode.sh" "$@"
        ;;
    *)
        echo "usage: ./build.sh [test | run [DIR] | bench | asan | fuzz [SECONDS] | test-windows]" >&2
        exit 2
        ;;
esac
