# Every setting of the build that a person may choose: `cmake -D NAME=VALUE`, or a preset's cacheVariables
# (CMakePresets.json). Included once from the top CMakeLists.txt, before anything that reads them; the
# CMake files that act on a setting say so where they use it.
include(CMakeDependentOption)

# What is built.
option(QUORVALE_BUILD_TESTS "Build the tests" ON)
option(QUORVALE_BUILD_BENCH "Build the benchmark" ON)
option(QUORVALE_BUILD_QT "Build the Qt window (needs Qt 6 Widgets, and Qt 6 Test for its tests)" ON)
option(QUORVALE_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(WIN32)
    # src/win32, beside the Qt window.
    option(QUORVALE_BUILD_WIN32 "Build the native Win32 window (quorvale.exe)" ON)
endif()
# packaging/: the man pages are made from their scdoc sources; Windows has none.
cmake_dependent_option(QUORVALE_BUILD_MANPAGES "Build and install the man pages (needs scdoc)" ON "NOT WIN32" OFF)

# What the programs can do. src/history: without libgit2 (or with this OFF) the outdated items come from a
# baseline directory only; QUORVALE_HAVE_LIBGIT2 then says, for the rest of the build, that none was found.
option(QUORVALE_HISTORY "Read git history with libgit2 (a static build of Debian's source, tools/libgit2.sh)" ON)
set(LIBGIT2_ROOT "" CACHE PATH
    "The install prefix of a static libgit2 (with its pcre2 and http-parser for Windows); empty: tools/libgit2.sh builds one")
# src/core: the AVX2 form of the ASCII copy is chosen at run time where the processor has it; OFF builds
# without it (the tests then check that everything works on the SSE2 and the plain forms alone).
option(QUORVALE_AVX2 "Build the AVX2 form of the ASCII copy" ON)

# How it is compiled (cmake/Warnings.cmake, Sanitizers.cmake, Hardening.cmake).
option(QUORVALE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(QUORVALE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORVALE_HARDEN "Build Release with the hardening flags of Debian's packages" ON)

# Where it is installed (cmake/InstallDirs.cmake): on Windows one flat folder, as the zip unpacks.
if(WIN32)
    set(CMAKE_INSTALL_BINDIR "." CACHE PATH "Programs")
    set(CMAKE_INSTALL_DOCDIR "." CACHE PATH "README, licence texts and examples")
else()
    set(CMAKE_INSTALL_DOCDIR "share/doc/quorvale" CACHE PATH "README, copyright and examples")
endif()

# What the programs and the packages say about the project.
# Where a person learns about the program, for the SARIF log's informationUri and its rules' helpUri (through
# QuorvaleVersion.h). Empty, until the project has a web address: the README installed with the program,
# which quorvale-cli finds from its own place when it runs (src/cli/CMakeLists.txt).
set(QUORVALE_INFORMATION_URI "" CACHE STRING
    "An absolute URI where the program's checks are described; empty: the README installed with the program")
# A build tree configured before kept the former default, a Linux path, on every system: it goes.
if(QUORVALE_INFORMATION_URI STREQUAL "file:///usr/share/doc/quorvale/README.md")
    set_property(CACHE QUORVALE_INFORMATION_URI PROPERTY VALUE "")
endif()
if(UNIX)
    # Who answers for the Debian package: its Maintainer field and the signature of its changelog.
    set(QUORVALE_MAINTAINER "Quorvale developers <maintainers@users.noreply.c-seed-d075e4f2.example>" CACHE STRING
        "The Debian package's maintainer, as \"Name <address>\"")
endif()
if(MINGW)
    # MinGW links the GCC run-time libraries and the MinGW-w64 run time into every program; their licences
    # travel with the programs (packaging/). Debian's cross compiler keeps them in these files.
    set(QUORVALE_GCC_RUNTIME_LICENSE "/usr/share/doc/gcc-mingw-w64-base/copyright"
        CACHE FILEPATH "Licence of the GCC run-time libraries linked into the Windows programs")
    set(QUORVALE_MINGW_RUNTIME_LICENSE "/usr/share/doc/mingw-w64-common/copyright"
        CACHE FILEPATH "Licence of the MinGW-w64 run time linked into the Windows programs")
endif()
