# Warnings for the project's own targets: quorvale_set_warnings(<target>).
option(QUORVALE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(quorvale_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
    endif()
    if(QUORVALE_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE $<IF:$<BOOL:${MSVC}>,/WX,-Werror>)
    endif()
endfunction()
