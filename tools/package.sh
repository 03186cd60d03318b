#!/usr/bin/env bash
# ./build.sh package: the packages, made by CPack into dist/:
#   quorvale_<version>_amd64.deb       from the release preset (build-release): the window, the command
#                                      line, man pages, completion, desktop entry, icons, examples
#   quorvale-<version>-win64.zip       from the MinGW build (the windows-x64 preset, build-windows, which
#                                      ./build.sh test-windows shares): the Windows programs, README,
#                                      copyright and the licences of the run-time libraries, examples
# tools/check-package.sh then installs the .deb, tries it and removes it again.
#
# Environment: JOBS (parallel build jobs, default: the number of processors).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/common.sh

JOBS=${JOBS:-$(nproc)}
# dpkg-shlibdeps (dpkg-dev) and file, which CPack uses to find the programs, compute the dependencies.
install_packages "${QUORVALE_PACKAGES[@]}" "${QUORVALE_WINDOWS_PACKAGES[@]}" dpkg-dev file unzip

# Packages of an earlier version would stand beside the new ones.
rm -f dist/quorvale_*.deb dist/quorvale-*.zip

echo "== The Debian package"
cmake --preset release
cmake --build --preset release -j "$JOBS"
cpack --preset release

echo "== The Windows zip"
build_gtest_for_windows
build_pugixml_for_windows
build_libgit2 windows-x64
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$JOBS"
cpack --preset windows-x64

# CPack's staging folders.
rm -rf dist/_CPack_Packages

echo
for package in dist/quorvale_*.deb dist/quorvale-*.zip; do
    echo "== $package"
    case "$package" in
        *.deb) dpkg-deb --info "$package" | sed -n 's/^ \(Package\|Version\|Architecture\|Depends\):/\1:/p'
               dpkg-deb --contents "$package" ;;
        *.zip) unzip -l "$package" ;;
    esac
done
