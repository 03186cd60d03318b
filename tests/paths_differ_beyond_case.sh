#!/usr/bin/env bash
# Fails when two tracked paths (files or the folders on their way) differ only in letter case, which a
# case-insensitive file system cannot hold apart. Skipped (77) outside a git checkout, as in a source tarball.
set -euo pipefail
git=${1:-git}
"$git" rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
clashes=$("$git" ls-files | awk '{ n = split($0, part, "/"); path = ""
    for (i = 1; i <= n; i++) { path = (i == 1 ? part[1] : path "/" part[i]); print path } }' |
    sort -u | awk '{ key = tolower($0); if (key in seen && seen[key] != $0) print seen[key] " and " $0; seen[key] = $0 }')
if [ -n "$clashes" ]; then
    echo "Tracked paths that differ only in letter case:" >&2
    echo "$clashes" >&2
    exit 1
fi
echo "no two tracked paths differ only in letter case"
