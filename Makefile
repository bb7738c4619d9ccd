# SPDX-License-Identifier: GPL-3.0-or-later
# make run   installs what is missing, builds, and starts the game in the current folder
# make test  the same, then every test, headless, in a plain and in a sanitized build (ASan, LSan,
#            UBSan), and a short run of each fuzzer
# make fuzz  runs each fuzzer for FUZZ_SECONDS (300 by default) and counts their runs
# make bench the same, then the benchmarks against their floor; writes BENCHMARKS.md
# make monkey plays the sanitized program at random for MONKEY_MINUTES (30 by default), from the
#            seed MONKEY_SEED on; a failure prints the command that replays its seed

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
FUZZ_TEST_SECONDS ?= 30
MONKEY_MINUTES ?= 30
MONKEY_SEED ?= 1000
MONKEY_STEPS ?= 200
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
ifeq ($(CI),true)
CMAKE_FLAGS += -DZORBEL_WERROR=ON
endif

.PHONY: run test bench build configure asan-build bootstrap fuzz fuzz-test fuzz-build format \
        clean package install monkey

run: build
	./$(BUILD_DIR)/zorbel2

test: build asan-build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j$(JOBS)
	@if command -v clang++ >/dev/null; then $(MAKE) --no-print-directory fuzz-test; \
	 else echo "No clang++: the fuzzers are skipped"; fi

bench: build
	cmake --build $(BUILD_DIR) -j$(JOBS) --target bench

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

# The whole suite again, built with the sanitizers, which stop a test at the first fault.
asan-build: bootstrap
	cmake -S . -B $(ASAN_DIR) -DZORBEL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j$(JOBS)

# The fuzzers: their own build with clang, each run as a CTest test labelled "fuzz".
fuzz-build: bootstrap
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DZORBEL_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j$(JOBS)

FUZZ_RUNS = awk '{ print; runs += $$2 } END { print "all fuzzers:", runs, "runs" }' \
                $(FUZZ_DIR)/fuzz/*/summary.txt

fuzz-test: fuzz-build
	FUZZ_SECONDS=$(FUZZ_TEST_SECONDS) ctest --test-dir $(FUZZ_DIR) -L fuzz --output-on-failure -j$(JOBS)
	@$(FUZZ_RUNS)

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_DIR) -L fuzz --output-on-failure \
	    -j$(JOBS) --timeout $$(($(FUZZ_SECONDS) + 600))
	@$(FUZZ_RUNS)

# The sanitizers' settings are those of the sanitized suite (cmake/SanitizerOptions.cmake).
monkey: asan-build
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    windows/tests/on_display.sh 1600x1200x24 reliability/monkey.py $(ASAN_DIR)/zorbel2 \
	    $(ASAN_DIR)/tests/reliability_xping --seed $(MONKEY_SEED) --steps $(MONKEY_STEPS) \
	    --minutes $(MONKEY_MINUTES)

bootstrap:
	@scripts/bootstrap

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)

package: build
	cd $(BUILD_DIR) && cpack -G DEB -B package

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
