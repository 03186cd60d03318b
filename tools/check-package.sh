#!/usr/bin/env bash
# tools/check-package.sh: tries the packages that ./build.sh package left in dist/. The .deb goes through
# lintian down to its pedantic level, then is installed with apt-get (as root, through sudo otherwise),
# checked where it landed, and removed again, also when a check fails. The Windows zip is checked for its
# files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh

shopt -s nullglob
debs=(dist/quorvale_*_amd64.deb)
zips=(dist/quorvale-*-win64.zip)
[ ${#debs[@]} -eq 1 ] || { echo "dist/ should hold one quorvale_*_amd64.deb, not ${#debs[@]}" >&2; exit 1; }
[ ${#zips[@]} -eq 1 ] || { echo "dist/ should hold one quorvale-*-win64.zip, not ${#zips[@]}" >&2; exit 1; }
deb=${debs[0]}
zip=${zips[0]}
version=$(dpkg-deb --field "$deb" Version)

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if dpkg-query -W -f='${Status}' quorvale 2>/dev/null | grep -q 'install ok installed'; then
    echo "quorvale is already installed here; remove it first (apt-get remove quorvale)" >&2
    exit 1
fi
remove() {
    echo "== Removing the package"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove --purge -y -qq quorvale >/dev/null
}

install_packages "${QUORVALE_PACKAGE_CHECK_PACKAGES[@]}"

# Debian's package checker, at every level down to pedantic: any tag that is not overridden fails.
echo "== lintian --pedantic $deb"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" ||
    fail "lintian reports tags on $deb"

echo "== Installing $deb"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "./$deb"
trap remove EXIT
dpkg -L quorvale

echo "== Checking what is installed"
[ "$(command -v quorvale-cli)" = /usr/bin/quorvale-cli ] || fail "quorvale-cli is not /usr/bin/quorvale-cli"
[ "$(command -v quorvale)" = /usr/bin/quorvale ] || fail "quorvale is not /usr/bin/quorvale"
[ "$(quorvale-cli --version)" = "quorvale-cli $version" ] || fail "quorvale-cli --version: $(quorvale-cli --version)"
# Built with Debian's hardening (cmake/Hardening.cmake): relocations read-only and bound at start.
for program in /usr/bin/quorvale-cli /usr/bin/quorvale; do
    readelf -d "$program" | grep -q 'BIND_NOW' || fail "$program: not linked with -z now"
    readelf -l "$program" | grep -q 'GNU_RELRO' || fail "$program: not linked with -z relro"
done
if ldd /usr/bin/quorvale | grep 'not found'; then
    fail "the window lacks libraries"
fi

# The installed program on the installed examples: list names every usable file (status 0); German against
# English (United States) has items (status 1).
examples=/usr/share/doc/quorvale/examples
status=0
output=$(quorvale-cli compare "$examples" --ref 0x0409 --cmp 0x0407) || status=$?
echo "$output"
[ "$status" -eq 1 ] || fail "quorvale-cli compare on $examples: exit status $status, not 1"
grep -qx 'Missing Items' <<<"$output" && grep -qx 'Unnecessary Items' <<<"$output" ||
    fail "quorvale-cli compare on $examples: no Missing Items and Unnecessary Items pages"
[ "$(grep -c '^[0-9]\{4\}-[0-9]\{4\}-[0-9]\{4\}-[01]:' <<<"$output")" -gt 0 ] ||
    fail "quorvale-cli compare on $examples: no item lines"
listed=$(quorvale-cli list "$examples") || fail "quorvale-cli list on $examples"
echo "$listed"
grep -q '(0x0407, german.lng)$' <<<"$listed" || fail "quorvale-cli list on $examples: no german.lng"

# The desktop entry, the AppStream metainfo and the icons, all named by the program's desktop name.
app_id=$(dpkg -L quorvale | sed -n 's|^/usr/share/metainfo/\(.*\)\.metainfo\.xml$|\1|p')
[ -n "$app_id" ] || fail "no AppStream metainfo in /usr/share/metainfo"
desktop-file-validate "/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --strict "/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
for size in 16 24 32 48 64 128 256; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}x${size} icon"
done
[ -f "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
[ -f /usr/share/doc/quorvale/changelog.gz ] || fail "no /usr/share/doc/quorvale/changelog.gz"
for page in quorvale quorvale-cli; do
    [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page: $(man -w "$page" 2>&1)"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings "$page" 2>&1 >/dev/null) || fail "man $page"
    [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
done
bash -c 'source /usr/share/bash-completion/completions/quorvale-cli && complete -p quorvale-cli' >/dev/null ||
    fail "the bash completion does not load"
[ -f /usr/share/doc/quorvale/copyright ] || fail "no /usr/share/doc/quorvale/copyright"

remove
trap - EXIT
for file in /usr/bin/quorvale /usr/bin/quorvale-cli /usr/share/doc/quorvale; do
    [ ! -e "$file" ] || fail "$file is left after removing the package"
done

echo "== Checking $zip"
listing=$(unzip -Z1 "$zip")
echo "$listing"
top=${zip##*/}
top=${top%.zip}
expected=(quorvale-cli.exe README.md COPYRIGHT.txt licenses/gcc-runtime.txt licenses/mingw-w64-runtime.txt
          licenses/pugixml.txt examples/english.lng)
# The Windows window, where the MinGW build makes one.
if [ -n "$(find build-windows/src -name quorvale.exe -print -quit)" ]; then
    expected+=(quorvale.exe)
fi
for file in "${expected[@]}"; do
    grep -qx "$top/$file" <<<"$listing" || fail "$zip lacks $top/$file"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures checks of the packages failed" >&2
    exit 1
fi
echo "The packages are sound: $deb, $zip"
