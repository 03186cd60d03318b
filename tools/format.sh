#!/usr/bin/env bash
# tools/format.sh [--check]: applies the house style of .clang-format to every C++ source that git tracks,
# in place; with --check it changes nothing, names each line that differs and fails when any does.
# A table that reads better aligned by hand opts out with // clang-format off ... // clang-format on.
#
# Environment: CLANG_FORMAT (the program, default clang-format; version 14 or later).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh

check=false
case "${1:-}" in
    --check) check=true ;;
    "") ;;
    *)
        echo "usage: tools/format.sh [--check]" >&2
        exit 2
        ;;
esac

CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
[ "$CLANG_FORMAT" = clang-format ] && install_packages clang-format

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.cxx')
[ ${#files[@]} -gt 0 ] || { echo "no C++ sources tracked by git" >&2; exit 1; }

if $check; then
    if "$CLANG_FORMAT" --dry-run --Werror "${files[@]}"; then
        echo "${#files[@]} files in the house style"
    else
        echo "Not in the house style; tools/format.sh (or ./build.sh format) formats them." >&2
        exit 1
    fi
else
    "$CLANG_FORMAT" -i "${files[@]}"
    echo "${#files[@]} files formatted"
fi
