# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzzer for FUZZ_SECONDS (from the environment, 30 by default) over its seeds and the
# corpus it has grown in WORK, and writes a one-line summary to WORK/summary.txt. Fails when the
# fuzzer finds a crash, a leak, undefined behaviour or an input that does not return in time; the
# input that did it is left in WORK/artifacts.
set(seconds 30)
if(DEFINED ENV{FUZZ_SECONDS})
    set(seconds $ENV{FUZZ_SECONDS})
endif()
get_filename_component(name ${WORK} NAME)
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
execute_process(
    COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=${MALLOC_LIMIT_MB}
            -max_len=${MAX_LEN}
            -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus ${SEEDS}
    RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out)
file(WRITE ${WORK}/fuzzer.log "${out}${log}")
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" runs "${log}")
set(runs ${CMAKE_MATCH_1})
if(NOT result EQUAL 0 OR runs STREQUAL "")
    string(LENGTH "${log}" length)
    math(EXPR from "${length} - 6000")
    if(from LESS 0)
        set(from 0)
    endif()
    string(SUBSTRING "${log}" ${from} -1 tail)
    message(FATAL_ERROR "${tail}\nfuzz_${name} failed (exit ${result}); full log in ${WORK}/fuzzer.log, input in ${WORK}/artifacts")
endif()
file(WRITE ${WORK}/summary.txt "fuzz_${name} ${runs} runs in ${seconds} s\n")
message("fuzz_${name}: ${runs} runs in ${seconds} s, no fault")
