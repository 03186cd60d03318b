#!/usr/bin/env bash
# tools/libgit2.sh TARGET: the static libgit2 that reads history, for TARGET (linux or windows-x64), built from
# Debian's source package with the patches of tools/patches/ into build-libgit2[-mingw]/install, unless it
# stands there built from the same inputs (build_libgit2 in tools/common.sh). src/history/CMakeLists.txt runs
# it when the build is configured.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh
[ $# -eq 1 ] || { echo "usage: tools/libgit2.sh linux|windows-x64" >&2; exit 2; }
build_libgit2 "$1"
