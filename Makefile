# make run   installs what is missing, builds, and starts the game in the current folder
# make test  the same, then every test, headless
# make bench the same, then the benchmarks against their floor; writes BENCHMARKS.md

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
ifeq ($(CI),true)
CMAKE_FLAGS += -DZORBEL_WERROR=ON
endif

.PHONY: run test bench build configure bootstrap format clean package install

run: build
	./$(BUILD_DIR)/zorbel2

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

bench: build
	cmake --build $(BUILD_DIR) -j$(JOBS) --target bench

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

bootstrap:
	@scripts/bootstrap

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)

package: build
	cd $(BUILD_DIR) && cpack -G DEB -B package

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
