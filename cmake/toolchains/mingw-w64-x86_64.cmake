# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compiler (posix threads model, so that
# std::thread and std::mutex work): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVALE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVALE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVALE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVALE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot and from prefixes named on the command line
# (CMAKE_PREFIX_PATH, GTest_DIR); programs such as code generators come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVALE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages may also come from prefixes outside the sysroot (the cross-built GoogleTest).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Link the C and C++ run-time libraries and winpthread into every program, so that an .exe runs with no
# MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run through Wine when a build step or ctest has to start a Windows program.
find_program(QUORVALE_WINE NAMES wine64 wine)
if(QUORVALE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVALE_WINE})
endif()
