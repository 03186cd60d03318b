# quorvale_add_test(NAME SOURCES... LIBRARIES... [TIMEOUT seconds] [MAIN] [WHOLE_PROGRAM]): a GoogleTest
# program of the project's tests with the shared test helpers on its include path, the project's warnings,
# and its tests discovered into CTest. MAIN links gtest_main (a program with a main() of its own leaves it out).
# WHOLE_PROGRAM registers the program as one CTest test instead, for tests that share one run of the program
# (the Win32 window's, on one Wine desktop).
function(quorvale_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MAIN;WHOLE_PROGRAM" "TIMEOUT" "SOURCES;LIBRARIES")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest)
    if(arg_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    quorvale_set_warnings(${name})
    if(arg_WHOLE_PROGRAM)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
endfunction()
