# The hardening that Debian builds its packages with (dpkg-buildflags), for the Release build that makes the
# packages, on Linux: stack protection, checked string and memory functions (_FORTIFY_SOURCE, which needs
# the optimiser), format strings that cannot be an attack (-Werror=format-security), and the relocations
# read-only and bound at start (RELRO, BIND_NOW). The sanitizer and fuzz builds keep their own
# instrumentation instead; the MinGW build has no stack protector without libssp. QUORVALE_HARDEN
# (Options.cmake) turns it off.

if(QUORVALE_HARDEN AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT QUORVALE_SANITIZE AND NOT QUORVALE_BUILD_FUZZ)
    include(CheckCXXCompilerFlag)
    set(release "$<CONFIG:Release>")
    add_compile_options("$<${release}:-fstack-protector-strong>" "$<${release}:-U_FORTIFY_SOURCE>"
                        "$<${release}:-D_FORTIFY_SOURCE=2>" "$<${release}:-Wformat>"
                        "$<${release}:-Werror=format-security>")
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "QUORVALE_HAS${flag}" has_flag)
        check_cxx_compiler_flag(${flag} ${has_flag})
        if(${has_flag})
            add_compile_options("$<${release}:${flag}>")
        endif()
    endforeach()
    add_link_options("$<${release}:LINKER:-z,relro>" "$<${release}:LINKER:-z,now>")
endif()
