# Warnings for the project's own targets: quorvale_set_warnings(<target>); errors with
# QUORVALE_WARNINGS_AS_ERRORS (Options.cmake).

function(quorvale_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
    endif()
    if(QUORVALE_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE $<IF:$<BOOL:${MSVC}>,/WX,-Werror>)
        # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s std::string assignment where nothing overlaps
        # (GCC bug 105329); such a warning is still shown, but does not fail the build.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
           AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-error=restrict)
        endif()
    endif()
endfunction()
