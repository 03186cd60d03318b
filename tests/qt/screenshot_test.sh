#!/usr/bin/env bash
# Starts the built program under a real X server (xvfb-run) on a fixture directory, finds its window by the
# title "Quorvale", takes a screenshot and checks that it shows a window, not a blank area.
#   screenshot_test.sh QUORVALE_BINARY OUTPUT_PNG
# Exit 77 (skipped) when the X tools are not installed.
set -euo pipefail
program=$1
shot=$2
for tool in xvfb-run xauth xwininfo import identify python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed" >&2
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lang"
# Two small localization files (UTF-16LE with its mark): English and German, so that both pages fill.
python3 - "$work/lang" <<'PY'
import sys
def write(path, lines):
    with open(path, "wb") as out:
        out.write(b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le"))
def header(name, langid):
    return ["Localization[V1.0]", "0000-0000-0000-0:" + name, "0000-0000-0001-1:0x%04X" % langid, "0000-0000-0002-1:1"]
write(sys.argv[1] + "/english.lng", header("English", 0x0409) + ["0001-0001-0001-0:Open", "0001-0001-0002-0:Close"])
write(sys.argv[1] + "/german.lng", header("Deutsch", 0x0407) + ["0001-0001-0002-0:Schliessen", "0002-0001-0001-0:Extra"])
PY

cat > "$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Runs inside the X server: start, find the window, shoot, stop.
set -euo pipefail
program=$1; dir=$2; shot=$3
LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$program" "$dir" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
id=
for _ in $(seq 1 100); do
    # The mapped top-level window with that title (Qt keeps an unmapped helper window of the same name).
    for candidate in $(xwininfo -root -tree 2>/dev/null | awk '/"Quorvale"/ { print $1 }'); do
        if xwininfo -id "$candidate" | grep -q 'Map State: IsViewable'; then
            id=$candidate
            break
        fi
    done
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed" >&2; exit 1; }
    sleep 0.1
done
if [ -z "$id" ]; then
    echo "no window titled Quorvale within 10 seconds" >&2
    exit 1
fi
sleep 1  # let it paint
xwininfo -id "$id" | grep -E 'Width|Height|Map State'
import -window "$id" "$shot"
INSIDE
chmod +x "$work/inside.sh"

rm -f "$shot"
timeout 60 xvfb-run -a -s "-screen 0 800x600x24" "$work/inside.sh" "$program" "$work/lang" "$shot"

# The window at its designed size or larger, showing more than a handful of colours.
read -r width height colours < <(identify -format '%w %h %k\n' "$shot")
echo "screenshot $shot: ${width}x${height}, $colours colours"
if [ "$width" -lt 435 ] || [ "$height" -lt 350 ] || [ "$colours" -lt 8 ]; then
    echo "the screenshot does not show the window" >&2
    exit 1
fi
