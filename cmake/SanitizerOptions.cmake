# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest before the tests of the sanitized build run: every test, and every program a test
# starts, stops at the first fault that AddressSanitizer, LeakSanitizer or UBSan reports.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.txt")
