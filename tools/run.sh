#!/usr/bin/env bash
# Starts the built program: tools/run.sh BUILD_DIR [DIR]. The window where there is a display; else the
# comparison on the command line, then the lint of every language against the reference.
set -uo pipefail
build=$1
dir=${2:-examples}
gui="$build/src/qt/quorvale"
cli="$build/src/cli/quorvale-cli"
if [ -x "$gui" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec "$gui" "$dir"
fi
if [ ! -x "$cli" ]; then
    echo "Nothing to run: neither the window nor the command line is built." >&2
    exit 1
fi
if [ -x "$gui" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): showing the comparison on the command line." >&2
fi
# Exit status 1 only says that items were found: the run itself went well. Where your language is the
# reference's (English), compare says that it has nothing to compare and the lint below still runs; trouble
# with the directory itself ends that too.
"$cli" compare "$dir"
echo
# Then the lint of every language, findings shown but none failing the run (the examples hold a file that
# fails to load on purpose, which lint reports as a finding).
"$cli" lint "$dir" --fail-on never
status=$?
[ "$status" -eq 0 ] || exit "$status"
exit 0
