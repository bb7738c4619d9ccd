# SPDX-License-Identifier: GPL-3.0-or-later
# make run   installs what building and running need, builds the game alone, and starts it in
#            the current folder
# make test  installs what testing needs too, builds everything, then runs every test, headless,
#            in a plain and in a sanitized build (ASan, LSan, UBSan), and a short run of each fuzzer
# make fuzz  runs each fuzzer for FUZZ_SECONDS (300 by default) and counts their runs
# make bench the same, with what only the benchmarks use (valgrind, and tuxmath and gcompris-qt to
#            time the game against), then the benchmarks against their floor; writes BENCHMARKS.md
# make monkey plays the sanitized program at random for MONKEY_MINUTES (30 by default), from the
#            seed MONKEY_SEED on; a failure prints the command that replays its seed
# make package installs the Build-Depends of debian/control and builds the Debian source and binary
#            packages with dpkg-buildpackage into PACKAGE_DIR (build/package); DEB_BUILD_OPTIONS
#            and DEB_BUILD_PROFILES are dpkg-buildpackage's own (nocheck leaves out the tests)
# make chroot-build RELEASE=bookworm  builds the source package in a clean chroot of that Debian
#            release (build/chroot/RELEASE), offline and as an unprivileged user, twice, then
#            runs lintian and the autopkgtest there; needs root. MIRROR and PROFILES as in
#            packaging/build-in-chroot. Not part of make test.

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
PACKAGE_DIR ?= $(BUILD_DIR)/package
RELEASE ?= bookworm
CHROOT_DIR ?= $(BUILD_DIR)/chroot
ifeq ($(CI),true)
CMAKE_FLAGS += -DZORBEL_WERROR=ON
endif

APP_ID = io.github.zorbel2.zorbel2

.PHONY: run game test bench build configure asan-build bootstrap bootstrap-run fuzz fuzz-test \
        fuzz-build format clean package bootstrap-package install uninstall monkey chroot-build \
        bootstrap-chroot bootstrap-bench

run: game
	./$(BUILD_DIR)/zorbel2

# The game alone, with what its installation takes: no test, no benchmark.
game: bootstrap-run
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target zorbel2

test: build asan-build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j$(JOBS)
	@if command -v clang++ >/dev/null; then $(MAKE) --no-print-directory fuzz-test; \
	 else echo "No clang++: the fuzzers are skipped"; fi

bench: bootstrap-bench build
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
	@scripts/bootstrap test

bootstrap-run:
	@scripts/bootstrap run

bootstrap-bench:
	@scripts/bootstrap bench

bootstrap-package:
	@scripts/bootstrap package

bootstrap-chroot:
	@scripts/bootstrap chroot

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)

# build/package/zorbel2_VERSION_ARCH.deb, the debug symbols' zorbel2-dbgsym_VERSION_ARCH.deb and
# the source package (.dsc, .orig.tar.xz, .debian.tar.xz) with its .changes and .buildinfo.
package: bootstrap-package
	packaging/build-package $(PACKAGE_DIR) -j$(JOBS)

# build/chroot/RELEASE/summary.txt: the build's time, the tests' tally, lintian's tags, the
# autopkgtest's result and whether the two builds came out the same, with the logs beside it.
chroot-build: bootstrap-chroot
	JOBS=$(JOBS) packaging/build-in-chroot $(RELEASE) $(CHROOT_DIR)

# Installs what is built and builds nothing: as root, building would leave files in the checkout
# that its owner cannot change. The install's list of files is handed back to the checkout's owner.
install:
	@if [ ! -x $(BUILD_DIR)/zorbel2 ]; then \
	    echo "Nothing to install: the game is not built in $(BUILD_DIR)/."; \
	    echo "Build it as yourself first with 'make run' (close the game when it starts),"; \
	    echo "then install it with 'sudo make install'."; \
	    exit 1; \
	fi
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@chown --reference=$(BUILD_DIR) $(BUILD_DIR)/install_manifest.txt

uninstall:
	packaging/uninstall $(PREFIX) $(APP_ID)
