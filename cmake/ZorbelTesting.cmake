# SPDX-License-Identifier: GPL-3.0-or-later
# zorbel_add_test(NAME SOURCES files... LIBRARIES targets...)
# Builds a QtTest executable into build/tests and registers it with CTest. Every test runs on
# Qt's offscreen platform, so widget tests need no display. The fuzz build defines the test
# executables (unbuilt) but registers none.
function(zorbel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ZORBEL_FUZZ)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        LABELS "${ARG_LABELS}")
endfunction()
