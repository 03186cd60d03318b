# The part of the MinGW-w64 toolchain files that both targets share; the including file sets
# QUORVALE_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix threads model, so that std::thread and std::mutex work.
set(CMAKE_C_COMPILER ${QUORVALE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVALE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVALE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot; programs such as code generators come from the build
# machine. Packages may also come from prefixes outside the sysroot (the cross-built GoogleTest, a Qt 6
# for MinGW) named by CMAKE_PREFIX_PATH or <Package>_DIR.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVALE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Link the C and C++ run-time libraries and winpthread into every program, so that an .exe runs with no
# MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Windows programs that a build step or ctest has to start run through Wine.
find_program(QUORVALE_WINE NAMES wine wine64)
if(QUORVALE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVALE_WINE})
endif()
