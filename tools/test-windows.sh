#!/usr/bin/env bash
# ./build.sh test-windows: cross-builds the core, the command line, the Win32 window (quorvale.exe) and their
# tests for 64-bit Windows with MinGW-w64 (the windows-x64 preset, in build-windows) and runs every test
# program under Wine, in a fresh Wine prefix of its own; the window's tests run on a Wine virtual desktop on
# an Xvfb display of their own. Fails on any failure. The 32-bit core and command line are built too (the
# windows-x86 preset, in build-windows-x86), but not run.
#
# Environment: JOBS (parallel build jobs, default 2), WINE_TIMEOUT (seconds per test program, default 300),
# SCREENSHOT (a .png file: also start quorvale.exe on examples/ and take a picture of the screen into it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh

JOBS=${JOBS:-2}
WINE_TIMEOUT=${WINE_TIMEOUT:-300}
BUILD_DIR=$PWD/build-windows

# The cross compiler, Wine, GoogleTest's sources and the locale sources that the locale tests need; an X
# server without a screen and Wine's own fonts (MS Sans Serif) for the window's tests.
packages=("${QUORVALE_WINDOWS_PACKAGES[@]}")
[ -n "${SCREENSHOT:-}" ] && packages+=(imagemagick)
install_packages "${packages[@]}"
build_gtest_for_windows
build_pugixml_for_windows
build_libgit2 windows-x64

echo "== Building Quorvale for Windows"
# The preset leaves test discovery to test time (PRE_TEST), so that building never starts a Windows program.
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$JOBS"

# The 32-bit build of the core and the command line is compiled only: Debian's 64-bit Wine cannot start
# 32-bit programs without the i386 architecture's wine32.
echo "== Building the core and the command line for 32-bit Windows (not run)"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$JOBS"

# A fresh Wine prefix and compiled locales, both in a temporary directory removed at the end.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvale-wine.XXXXXX")
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
unset QUORVALE_CODEPAGE
XVFB_PID=
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Wine takes the system locale (ANSI code page, user language) from LC_ALL, and needs the locale to exist
# on the Linux side to convert non-ASCII file names; compile those the tests use into LOCPATH.
export LOCPATH=$WORK/locales
mkdir -p "$LOCPATH"
for locale in en_US ru_RU ja_JP; do
    localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null ||
        { echo "cannot compile the locale $locale.UTF-8" >&2; exit 1; }
done

echo "== Initialising the Wine prefix"
LC_ALL=en_US.UTF-8 timeout 300 wineboot -i >"$WORK/wineboot.log" 2>&1 ||
    { cat "$WORK/wineboot.log" >&2; echo "wineboot failed" >&2; exit 1; }
timeout 120 wineserver -w || true

passed=0
failed=0
failures=()

# run_tests LOCALE EXE [ARGS...]: one test program under Wine with LC_ALL=LOCALE (and the DISPLAY of the
# environment).
run_tests() {
    local locale=$1 exe=$2
    shift 2
    local name=${exe#"$BUILD_DIR"/}
    if [ $# -gt 0 ]; then
        name="$name $*"
    fi
    local log=$WORK/log.txt rc=0
    echo "== $name (LC_ALL=$locale)"
    LC_ALL=$locale LANG=$locale timeout "$WINE_TIMEOUT" wine "$exe" "$@" --gtest_brief=1 >"$log" 2>&1 || rc=$?
    tr -d '\r' <"$log"
    local ok bad
    ok=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' | tail -1)
    # Each failed test has one result line with its time.
    bad=$(tr -d '\r' <"$log" | grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' || true)
    passed=$((passed + ${ok:-0}))
    failed=$((failed + bad))
    if [ "$rc" -ne 0 ]; then
        failures+=("$name (exit $rc)")
        # A crash or a timeout reports no failed test of its own: count the program as one failure.
        if [ "$bad" -eq 0 ]; then
            failed=$((failed + 1))
        fi
    elif [ -z "$ok" ]; then
        failures+=("$name (no test ran)")
        failed=$((failed + 1))
    fi
}

shopt -s nullglob
exes=("$BUILD_DIR"/tests/*/*.exe)
[ ${#exes[@]} -gt 0 ] || { echo "no test programs were built" >&2; exit 1; }
window_tests=
utf8_window_tests=
for exe in "${exes[@]}"; do
    case "$exe" in
        */quorvale_windows_tests.exe)
            run_tests en_US.UTF-8 "$exe" "--gtest_filter=-CyrillicLocale.*"
            run_tests ru_RU.UTF-8 "$exe" "--gtest_filter=CyrillicLocale.*"
            ;;
        */quorvale_win32_tests.exe)
            window_tests=$exe  # below, with a display
            ;;
        */quorvale_win32_utf8_tests.exe)
            utf8_window_tests=$exe  # below, with a display
            ;;
        *)
            run_tests en_US.UTF-8 "$exe"
            ;;
    esac
done

# The window. Wine needs a display even for windows driven in-process: an Xvfb of its own on a free
# display number. Every program of the prefix runs on a virtual desktop, so that no window waits on a
# window manager that is not there. Wine's fonts go into the prefix, or MS Sans Serif falls back to a
# wide font.
PROGRAM=$BUILD_DIR/src/win32/quorvale.exe
[ -f "$PROGRAM" ] || { echo "quorvale.exe was not built" >&2; exit 1; }
[ -n "$window_tests" ] && [ -n "$utf8_window_tests" ] || { echo "the window's tests were not built" >&2; exit 1; }
display=
for number in $(seq 90 199); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        display=:$number
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.2
done
[ -e "/tmp/.X11-unix/X${display#:}" ] || { cat "$WORK/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
timeout 120 wineserver -w || true

DISPLAY=$display run_tests en_US.UTF-8 "$window_tests"
# The suites that depend on the system's code page, again under 1251 and 932.
for locale in ru_RU.UTF-8 ja_JP.UTF-8; do
    DISPLAY=$display run_tests "$locale" "$window_tests" "--gtest_filter=Win32LongLines.*"
done
# The window opened on a screen of 144 DPI (Wine's LogPixels), then the prefix back at 96.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    timeout 120 wineserver -w || true
}
set_dpi 144
DISPLAY=$display run_tests en_US.UTF-8 "$window_tests" \
    "--gtest_filter=Win32Window.OpensAtTheDesignSizeScaledToTheScreensDpi:Dpis/Win32Dpi.*"
set_dpi 96

# The window with UTF-8 as its ANSI code page, as the program's manifest asks (Wine follows it): every
# script in the lists, the system's message font, and a font that has the letters it lacks; the About box's
# bold name; a translation typed into the edit pane and saved. A Japanese font from a Debian package (only its file,
# into the prefix, where "MS UI Gothic" names it as Windows would have it) lets the font's fallbacks draw
# Japanese.
fonts=$WORK/fonts
mkdir -p "$fonts"
# (apt's lists may be missing on a fresh machine where nothing else had to be installed).
(cd "$fonts" && { apt-get download fonts-droid-fallback >/dev/null 2>&1 ||
    { apt-get update -qq && apt-get download fonts-droid-fallback >/dev/null 2>&1; }; } &&
    dpkg-deb -x fonts-droid-fallback_*.deb .) || { echo "cannot fetch the Japanese font" >&2; exit 1; }
cp "$fonts/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d 'Droid Sans Fallback' /f >/dev/null 2>&1
timeout 120 wineserver -w || true
for locale in en_US.UTF-8 ja_JP.UTF-8; do
    QUORVALE_TEST_CJK_FONT=1 DISPLAY=$display run_tests "$locale" "$utf8_window_tests" \
        "--gtest_filter=Win32Scripts.*:Win32LongLines.*:Dpis/Win32Dpi.*:Win32Window.TheAboutBoxShowsTheProgramsNameInBoldArial:Win32EditPane.ATranslationTypedAndSavedWithTheKeyboardIsInTheFileAndLeavesItsPage-Dpis/Win32Dpi.TheEditPane*"
done

if [ -n "${SCREENSHOT:-}" ]; then
    echo "== quorvale.exe on examples/, screenshot into $SCREENSHOT"
    cp -r "$PWD/examples" "$WINEPREFIX/drive_c/examples"
    DISPLAY=$display LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 wine "$PROGRAM" 'C:\examples\' >/dev/null 2>&1 &
    program_pid=$!
    sleep 10
    DISPLAY=$display import -window root "$SCREENSHOT"
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
fi

echo
for failure in "${failures[@]}"; do
    echo "FAILED: $failure"
done
echo "The window: $PROGRAM"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ ${#failures[@]} -eq 0 ]
