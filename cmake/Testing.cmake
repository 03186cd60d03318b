# One way to add a test program: quorvale_add_test(<target> ...), in the CMakeLists.txt of the tests/ folder
# that mirrors the src/ folder under test.
#
#   quorvale_add_test(<target> [MAIN] [HISTORY] [WHOLE_PROGRAM] [TIMEOUT seconds]
#                     [QT_CLASSES Class... | QT_PROGRAM <ctest name>]
#                     SOURCES source... LIBRARIES library...)
#
# Every test program gets the shared test helpers (tests/common) on its include path and the project's
# warnings.
#   GoogleTest (the default): its tests are discovered into CTest. MAIN links gtest_main (a program with a
#     main() of its own leaves it out).
#   QT_CLASSES: a Qt Test program that runs one registered class per process (tests/qt/GuiTestMain.cpp).
#     Class X is compiled from X.cpp and run as the CTest test gui.X, so that a new class is one more name.
#   QT_PROGRAM: a Qt Test program with a main() of its own, run whole as the CTest test of that name.
#   WHOLE_PROGRAM: a GoogleTest program registered as one CTest test of its own name, for tests that share one
#     run of the program (the Win32 window's, on one Wine desktop).
#   Qt tests run on the offscreen platform.
#   HISTORY: links libgit2 and defines QUORVALE_HAVE_LIBGIT2 where the build has libgit2 (tests that build
#     git repositories themselves); elsewhere the program is built without them. A target that cannot use
#     quorvale_add_test links quorvale_test_history for the same.
#   TIMEOUT: seconds for each test (120 unless said).

# libgit2 for the tests that build repositories, where the build has it; empty otherwise.
if(NOT TARGET quorvale_test_history)
    add_library(quorvale_test_history INTERFACE)
    if(QUORVALE_HAVE_LIBGIT2)
        target_link_libraries(quorvale_test_history INTERFACE Quorvale::libgit2)
        target_compile_definitions(quorvale_test_history INTERFACE QUORVALE_HAVE_LIBGIT2)
    endif()
endif()

function(quorvale_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MAIN;HISTORY;WHOLE_PROGRAM" "TIMEOUT;QT_PROGRAM" "SOURCES;LIBRARIES;QT_CLASSES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "quorvale_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    set(qt FALSE)
    if(arg_QT_CLASSES OR arg_QT_PROGRAM)
        set(qt TRUE)
    endif()
    if(arg_QT_CLASSES AND arg_QT_PROGRAM)
        message(FATAL_ERROR "quorvale_add_test(${name}): QT_CLASSES or QT_PROGRAM, not both")
    endif()
    if(qt AND arg_MAIN)
        message(FATAL_ERROR "quorvale_add_test(${name}): MAIN is for GoogleTest programs")
    endif()

    set(sources ${arg_SOURCES})
    foreach(test_class IN LISTS arg_QT_CLASSES)
        list(APPEND sources ${test_class}.cpp)
    endforeach()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common" "${PROJECT_SOURCE_DIR}/tests")
    # Where tools/common.sh puts the XLIFF 1.2 schema that the tests validate the XLIFF they write against.
    target_compile_definitions(${name} PRIVATE
        QUORVALE_XLIFF_SCHEMA="${PROJECT_SOURCE_DIR}/build-deps/xliff-schema/xliff-core-1.2-strict.xsd")
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    if(arg_HISTORY)
        target_link_libraries(${name} PRIVATE quorvale_test_history)
    endif()
    quorvale_set_warnings(${name})

    if(qt)
        find_package(Qt6 REQUIRED COMPONENTS Test)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE Qt6::Test)
        set(qt_environment "QT_QPA_PLATFORM=offscreen")
        foreach(test_class IN LISTS arg_QT_CLASSES)
            add_test(NAME gui.${test_class} COMMAND ${name} ${test_class})
            set_tests_properties(gui.${test_class} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${qt_environment}")
        endforeach()
        if(arg_QT_PROGRAM)
            add_test(NAME ${arg_QT_PROGRAM} COMMAND ${name})
            set_tests_properties(${arg_QT_PROGRAM} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${qt_environment}")
        endif()
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest)
        if(arg_MAIN)
            target_link_libraries(${name} PRIVATE GTest::gtest_main)
        endif()
        if(arg_WHOLE_PROGRAM)
            add_test(NAME ${name} COMMAND ${name})
            set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
        else()
            gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${arg_TIMEOUT})
        endif()
    endif()
endfunction()
