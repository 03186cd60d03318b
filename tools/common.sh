# Shared by build.sh and the scripts in tools/: installing Debian packages that are missing, and GoogleTest
# for the MinGW build. Source it; it defines install_packages PACKAGE... and build_gtest_for_windows.

install_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The packages that building and testing on Linux needs (the man pages and the checks of what is installed
# included).
QUORVALE_PACKAGES=(
    cmake ninja-build g++ pkg-config
    googletest libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    xvfb xauth x11-utils imagemagick
    # A second common font set beside DejaVu: the window's tests must pass with the fonts a desktop brings
    # (Liberation stands in for Arial there), so that no label is sized for one font only.
    fonts-dejavu-core fonts-liberation2
    python3
    python3-jsonschema
    scdoc gzip man-db desktop-file-utils appstream shellcheck
    librsvg2-bin
    libpugixml-dev
    # libgit2 is built from Debian's source package (build_libgit2, below) on what these bring.
    dpkg-dev libhttp-parser-dev libpcre2-dev zlib1g-dev
    gettext translate-toolkit qt6-l10n-tools libxml2-utils
    # pot2po's fast edit distance, for the translation memory's benchmark against it
    python3-levenshtein
)

# What tools/check-package.sh checks the packages with: Debian's package checker, the AppStream and desktop
# entry validators, man and unzip.
QUORVALE_PACKAGE_CHECK_PACKAGES=(
    lintian appstream desktop-file-utils man-db unzip
)

# The MinGW-w64 cross compilers and what the Windows build and its tests need besides.
QUORVALE_WINDOWS_PACKAGES=(
    cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 googletest locales
    xvfb fonts-wine libz-mingw-w64-dev librsvg2-bin python3
)

# GoogleTest from Debian's source package, built with the 64-bit MinGW cross compiler as static libraries
# into build-gtest-mingw/install, where the windows-x64 preset looks for it. Run from the source root.
build_gtest_for_windows() {
    local build=build-gtest-mingw
    [ -f "$build/install/lib/cmake/GTest/GTestConfig.cmake" ] && return 0
    echo "== Building GoogleTest for Windows"
    cmake -S /usr/src/googletest -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$PWD/$build/install" >/dev/null
    cmake --build "$build" -j "${JOBS:-2}"
    cmake --install "$build" >/dev/null
}

# pugixml from Debian's source package, built as a static library with the MinGW cross compilers into
# build-pugixml-mingw/<arch>/install, where the Windows presets look for it, with its licence in
# share/licenses/pugixml.txt there (packaging/CMakeLists.txt puts it into the Windows zip). Built once and
# reused while the folder stands; the licence is added to a folder built without it. Run from the source
# root.
build_pugixml_for_windows() {
    local arch toolchain build
    for arch in x86_64 i686; do
        build=$PWD/build-pugixml-mingw/$arch
        if [ ! -f "$build/install/lib/cmake/pugixml/pugixml-config.cmake" ]; then
            echo "== Building pugixml for Windows ($arch)"
            install_packages dpkg-dev
            debian_source "$PWD/build-deps" pugixml/bookworm
            toolchain=$PWD/cmake/toolchains/mingw-w64-$arch.cmake
            cmake -S build-deps/pugixml -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
                -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
                -DCMAKE_INSTALL_PREFIX="$build/install" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
            cmake --build "$build" -j "${JOBS:-2}"
            cmake --install "$build" >/dev/null
        fi
        # Its licence travels with the programs that link it.
        if [ ! -f "$build/install/share/licenses/pugixml.txt" ]; then
            install_packages dpkg-dev
            debian_source "$PWD/build-deps" pugixml/bookworm
            mkdir -p "$build/install/share/licenses"
            cp build-deps/pugixml/LICENSE.md "$build/install/share/licenses/pugixml.txt"
        fi
    done
}

# libgit2 from Debian's source package (its +ds tarball bundles nothing) with Debian's patches and ours
# (tools/patches/libgit2-*.patch, each saying why), as a static library without network transports, HTTPS
# or SSH, into build-libgit2/install (TARGET linux) or build-libgit2-mingw/install (TARGET windows-x64, with
# the 64-bit MinGW cross compiler), where src/history/CMakeLists.txt finds it. Its regular expressions come
# from pcre2 and its HTTP parser from http-parser: Debian's libraries on Linux; for Windows both are built
# static into the same prefix from their own Debian source packages, and zlib is libz-mingw-w64-dev. Built
# once and reused while its inputs (this function, the patches, the target) are those its stamp names;
# several builds of the tree may ask at once. Run from the source root.
build_libgit2() {
    local target=$1 build
    case "$target" in
        linux) build=$PWD/build-libgit2 ;;
        windows-x64) build=$PWD/build-libgit2-mingw ;;
        *) echo "build_libgit2: no such target: $target (linux or windows-x64)" >&2; return 2 ;;
    esac
    local install=$build/install stamp
    stamp=$({ declare -f build_libgit2; cat tools/patches/libgit2-*.patch; echo "$target"; } | sha256sum)
    stamp=${stamp%% *}
    mkdir -p "$build"
    (
        flock 9
        [ -f "$install/lib/libgit2.a" ] && [ "$(cat "$build/stamp" 2>/dev/null)" = "$stamp" ] && exit 0
        echo "== Building libgit2 for $target (a few minutes, once)" >&2
        rm -rf "$build/source" "$build/libgit2" "$build/pcre2" "$build/http-parser" "$install" "$build/stamp"
        local packages=(dpkg-dev libhttp-parser-dev libpcre2-dev zlib1g-dev)
        [ "$target" = windows-x64 ] && packages=(dpkg-dev libz-mingw-w64-dev)
        install_packages "${packages[@]}"
        debian_source --patched "$PWD/build-deps" libgit2/bookworm
        cp -a build-deps/libgit2 "$build/source"
        local patch
        for patch in tools/patches/libgit2-*.patch; do
            patch -d "$build/source" -p1 --quiet --forward <"$patch"
        done
        local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
                       -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_INSTALL_PREFIX="$install"
                       -DCMAKE_INSTALL_LIBDIR=lib)
        local flags=()
        if [ "$target" = windows-x64 ]; then
            debian_source "$PWD/build-deps" http-parser/bookworm pcre2/bookworm
            options+=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake")
            mkdir -p "$build/http-parser" "$install/lib" "$install/include"
            x86_64-w64-mingw32-gcc-posix -O2 -c build-deps/http-parser/http_parser.c \
                -o "$build/http-parser/http_parser.o"
            x86_64-w64-mingw32-ar rcs "$install/lib/libhttp_parser.a" "$build/http-parser/http_parser.o"
            cp build-deps/http-parser/http_parser.h "$install/include/"
            cmake -S build-deps/pcre2 -B "$build/pcre2" "${options[@]}" -DPCRE2_BUILD_PCRE2GREP=OFF \
                -DPCRE2_BUILD_TESTS=OFF >/dev/null
            cmake --build "$build/pcre2" -j "${JOBS:-2}" >/dev/null
            cmake --install "$build/pcre2" >/dev/null
            options+=(-DHTTP_PARSER_INCLUDE_DIR="$install/include"
                      -DHTTP_PARSER_LIBRARY="$install/lib/libhttp_parser.a"
                      -DPCRE2_INCLUDE_DIR="$install/include" -DPCRE2_LIBRARY="$install/lib/libpcre2-8.a"
                      -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DUSE_WINHTTP=OFF)
            flags=(-DPCRE2_STATIC)
        else
            # With the flags of Debian's own packages: the programs that link it are hardened as a whole.
            read -r -a flags <<<"$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
        fi
        cmake -S "$build/source" -B "$build/libgit2" "${options[@]}" -DCMAKE_C_FLAGS="${flags[*]}" \
            -DBUILD_TESTS=OFF -DBUILD_CLI=OFF -DBUILD_EXAMPLES=OFF -DBUILD_FUZZERS=OFF -DUSE_HTTPS=OFF \
            -DUSE_SSH=OFF -DUSE_GSSAPI=OFF -DUSE_NTLMCLIENT=OFF -DUSE_BUNDLED_ZLIB=OFF \
            -DUSE_HTTP_PARSER=system -DREGEX_BACKEND=pcre2 -Wno-dev >/dev/null
        cmake --build "$build/libgit2" -j "${JOBS:-2}" >/dev/null
        cmake --install "$build/libgit2" >/dev/null
        # Their licences travel with the programs that link them (the Windows zip; the Debian package's
        # copyright names libgit2).
        mkdir -p "$install/share/licenses"
        cp build-deps/libgit2/COPYING "$install/share/licenses/libgit2.txt"
        if [ "$target" = windows-x64 ]; then
            cp build-deps/pcre2/LICENCE "$install/share/licenses/pcre2.txt"
            cp build-deps/http-parser/LICENSE-MIT "$install/share/licenses/http-parser.txt"
            cp /usr/share/doc/libz-mingw-w64-dev/copyright "$install/share/licenses/zlib.txt"
        fi
        echo "$stamp" >"$build/stamp"
    ) 9>"$build/.lock"
}

# npm fetches the SARIF schema that the lint tests validate against. Machines that carry Node.js from its
# own packages have npm with it, and Debian's npm package conflicts with those: take Debian's only where no
# npm is found at all.
install_npm_if_missing() {
    command -v npm >/dev/null 2>&1 || install_packages npm
}

# install_sarif_multitool BUILD_DIR: Microsoft's SARIF Multitool (npm, a pinned release) in
# BUILD_DIR/sarif-multitool, where the test lint_sarif_multitool looks for it; kept there for later runs.
SARIF_MULTITOOL_VERSION=5.7.0
install_sarif_multitool() {
    local dir=$1/sarif-multitool
    local program=$dir/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool
    [ -f "$program" ] && [ -f "$dir/.version-$SARIF_MULTITOOL_VERSION" ] && return 0
    install_npm_if_missing
    mkdir -p "$dir"
    echo "Installing the SARIF Multitool $SARIF_MULTITOOL_VERSION into $dir"
    npm install --prefix "$dir" --no-audit --no-fund --no-save --silent \
        "@microsoft/sarif-multitool@$SARIF_MULTITOOL_VERSION"
    # Its install script, which npm may leave unrun, only makes the program executable.
    chmod u+x "$program"
    touch "$dir/.version-$SARIF_MULTITOOL_VERSION"
}


# install_xliff_schema: the OASIS XLIFF 1.2 strict schema and the xml.xsd it imports, from Debian's
# php-symfony-translation package (downloaded, not installed), in build-deps/xliff-schema, where the tests
# validate every XLIFF they write against it with xmllint. The schema's import of xml.xsd names a web address;
# it is pointed at the copy beside it, so that validating needs no network. Kept there for later runs.
install_xliff_schema() {
    local dir=$PWD/build-deps/xliff-schema
    [ -f "$dir/xliff-core-1.2-strict.xsd" ] && [ -f "$dir/xml.xsd" ] && return 0
    install_packages libxml2-utils
    echo "Fetching the XLIFF 1.2 schema (php-symfony-translation) into $dir"
    local work
    work=$(mktemp -d)
    chmod 755 "$work"  # apt's download user writes there
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # A machine whose package lists are older than the archive fetches them once.
    (cd "$work" && apt-get download -qq php-symfony-translation 2>/dev/null) || {
        "${sudo[@]}" apt-get update -qq
        (cd "$work" && apt-get download -qq php-symfony-translation)
    }
    dpkg-deb -x "$work"/php-symfony-translation_*.deb "$work/x"
    local schemas
    schemas=$(dirname "$(find "$work/x" -name xliff-core-1.2-strict.xsd | head -n 1)")
    mkdir -p "$dir"
    sed 's#schemaLocation="http://www.w3.org/2001/xml.xsd"#schemaLocation="xml.xsd"#' \
        "$schemas/xliff-core-1.2-strict.xsd" >"$dir/xliff-core-1.2-strict.xsd"
    cp "$schemas/xml.xsd" "$dir/xml.xsd"
    rm -rf "$work"
}

# debian_source [--patched] DEST PACKAGE/SUITE...: Debian source packages, downloaded and unpacked into DEST
# (one folder per package, named as the package), without touching the system's apt setup: a sources file
# of our own with deb-src lines copied from the system's, and lists of its own under DEST/apt. The upstream
# sources as they are, or with --patched with Debian's patches applied (its debian/ folder beside them). A
# package already unpacked so in DEST is not fetched again.
debian_source() {
    local patched=
    if [ "${1:-}" = --patched ]; then
        patched=1
        shift
    fi
    local dest=$1
    shift
    mkdir -p "$dest/apt/sources.list.d" "$dest/apt/lists/partial"
    local apt_options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$dest/apt/sources.list.d"
                       -o "Dir::State::Lists=$dest/apt/lists")
    local wanted=() package
    for package in "$@"; do
        if [ -n "$patched" ] && [ -d "$dest/${package%%/*}" ] && [ ! -d "$dest/${package%%/*}/debian" ]; then
            rm -rf "${dest:?}/${package%%/*}"
        fi
        [ -d "$dest/${package%%/*}" ] || wanted+=("$package")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    if [ ! -f "$dest/apt/sources.list.d/quorvale-src.sources" ]; then
        sed 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources \
            >"$dest/apt/sources.list.d/quorvale-src.sources"
    fi
    apt-get "${apt_options[@]}" update -qq
    local work
    for package in "${wanted[@]}"; do
        work=$(mktemp -d "$dest/.fetch.XXXXXX")
        if [ -n "$patched" ]; then
            # (dpkg-source cannot check the signature of the .dsc without Debian's keyring; apt checked its
            # hash against the signed index already.)
            (cd "$work" && apt-get "${apt_options[@]}" source -qq --download-only "$package" >/dev/null &&
                { dpkg-source -x ./*.dsc src >log 2>&1 || { cat log >&2; false; }; })
        else
            (cd "$work" && apt-get "${apt_options[@]}" source -qq --download-only "$package" >/dev/null &&
                dpkg-source -x --skip-debianization ./*.dsc src >/dev/null 2>&1 ||
                dpkg-source -x ./*.dsc src >/dev/null)
        fi
        mv "$work/src" "$dest/${package%%/*}"
        rm -rf "$work"
    done
}
