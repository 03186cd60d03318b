#!/usr/bin/env bash
# ./build.sh asan: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan (the asan preset). The first report stops the test that raised it, and that test fails. The
# build leaves out the AVX2 form of the ASCII copy, as for a processor without it; the fuzz targets, which
# are sanitized too, run every form.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh

install_packages "${QUORVALE_PACKAGES[@]}"
install_npm_if_missing
cmake --preset asan
cmake --build --preset asan -j "${JOBS:-$(nproc)}"
install_xliff_schema
# The asan test preset sets ASAN_OPTIONS and UBSAN_OPTIONS: halt on the first report, leaks included.
ctest --preset asan -j "${JOBS:-$(nproc)}"
