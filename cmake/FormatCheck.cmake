# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked C++ file is formatted by the project's .clang-format.
execute_process(COMMAND git ls-files "*.cpp" "*.h"
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE files
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(STATUS "Not a git checkout: nothing to check")
    return()
endif()
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND clang-format --dry-run -Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Files above are not formatted: run 'make format'")
endif()
