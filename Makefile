# Thin wrapper around CMake. Every target installs what is missing first.
BUILD_DIR ?= build
MAKEFLAGS += --no-print-directory
export MAKEFLAGS
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Seconds each fuzz target runs in `make fuzz` (and in `make test`).
FUZZ_SECONDS ?= 45

.PHONY: all deps configure build check-format check-layers test test-unit test-asan test-tsan fuzz demo bench \
	host-check install clean windows test-windows

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# C++ sources that differ from .clang-format (scripts/check-format --fix
# formats them).
check-format: deps
	@scripts/check-format

# Includes (and, once built, library symbols) against the folders' layer
# order (see docs/architecture.md).
check-layers:
	@scripts/check-layers $(wildcard $(BUILD_DIR))

# The whole suite: the cheap source checks first, then sanitizer builds and
# bounded fuzzing, then the release build's tests (their summary is the last
# thing printed).
test: check-format
	@scripts/check-layers
	@$(MAKE) --no-print-directory build
	@scripts/check-layers $(BUILD_DIR)
	@$(MAKE) --no-print-directory test-asan test-tsan fuzz
	@$(MAKE) --no-print-directory test-unit

test-unit: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# AddressSanitizer + UndefinedBehaviorSanitizer: every test.
# Both borrow the kit data of the release bundle in $(BUILD_DIR).
test-asan: deps
	@KDR_DATA_FROM=$(abspath $(BUILD_DIR))/BrenzoDarvelaDrum scripts/sanitizer-tests address build-asan

# ThreadSanitizer: the tests that run threads against each other.
test-tsan: deps
	@KDR_DATA_FROM=$(abspath $(BUILD_DIR))/BrenzoDarvelaDrum scripts/sanitizer-tests thread build-tsan

# libFuzzer targets (clang), each for FUZZ_SECONDS.
fuzz: deps
	@scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The main job: 8 bars of "Maksum" at its usual tempo with a fill in bar 4.
demo: build
	@$(BUILD_DIR)/tools/render/kdr-render --rhythm Maksum --bars 8 --fill 4 --output demo.wav

bench: deps
	@scripts/install-bench-deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKDR_BUILD_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench/kdr_bench_*; do echo "== $$b"; $$b || exit 1; done

# The rhythm in a real host (Ardour 7 headless): a session with a tempo
# change, its hits checked against the host's bars. Not part of `test`: the
# host's headless export is not reliable enough on every machine.
host-check: build
	@scripts/install-host-check-deps
	@tools/hostcheck/host-check $(BUILD_DIR)

# Copies the bundle (plug-in file, data/, samples/) to the Linux VST folder.
PREFIX ?= $(HOME)/.vst
install: build
	@mkdir -p "$(DESTDIR)$(PREFIX)/BrenzoDarvelaDrum"
	@cp -r $(BUILD_DIR)/BrenzoDarvelaDrum/. "$(DESTDIR)$(PREFIX)/BrenzoDarvelaDrum/"
	@echo "installed to $(DESTDIR)$(PREFIX)/BrenzoDarvelaDrum"

# The 64-bit Windows bundle, cross-built with MinGW-w64: the DLL, data/,
# samples/ and soxr.dll in $(WIN_BUILD_DIR)/BrenzoDarvelaDrum, and a zip of
# it. The data folder and the editor's pictures come from the Linux build.
WIN_BUILD_DIR ?= build-win
windows: build
	@JOBS=$(JOBS) scripts/build-windows-deps $(WIN_BUILD_DIR)/deps
	@cmake -S . -B $(WIN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64.cmake) \
	  -DKDR_WINDOWS_DEPS=$(abspath $(WIN_BUILD_DIR))/deps \
	  -DKDR_NATIVE_BUILD=$(abspath $(BUILD_DIR)) -DKDR_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WIN_BUILD_DIR) -j $(JOBS)

# The Windows bundle under Wine (a private prefix in $(WIN_BUILD_DIR)).
test-windows: windows
	@ctest --test-dir $(WIN_BUILD_DIR) --output-on-failure

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz $(WIN_BUILD_DIR)
