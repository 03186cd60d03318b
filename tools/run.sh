#!/usr/bin/env bash
# Starts the built program: tools/run.sh BUILD_DIR [DIR]. The window where there is a display, else the
# comparison on the command line.
set -euo pipefail
build=$1
dir=${2:-examples}
if [ -x "$build/src/gui/quorvale" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec "$build/src/gui/quorvale" "$dir"
fi
if [ -x "$build/src/gui/quorvale" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): showing the comparison on the command line." >&2
fi
if [ -x "$build/src/cli/quorvale-cli" ]; then
    exec "$build/src/cli/quorvale-cli" compare "$dir"
fi
echo "Nothing to run yet: neither the window nor the command line is built." >&2
exit 1
