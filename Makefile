# The two commands of the README: `make run` and `make test`. Both install
# what is missing (scripts/bootstrap), configure and build into build/:
# `make run` (and `make`, `make package`) only what building and running the
# programs need, without the tests and benchmarks; `make test` and
# `make bench` also the test tools (scripts/debian-packages-test), and build
# the tests and benchmarks.
# `make windows` cross-builds the Windows programs into build-windows/ with
# MinGW-w64, first building the Windows Qt once (scripts/windows-toolchain);
# `make windows-test` runs its tests under Wine.
# `make windows-package` makes the installer and the zip from it.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_CMAKE_FLAGS ?=
# Empty: everything; or the targets to build, e.g. WINDOWS_TARGETS=kerbo-rte
WINDOWS_TARGETS ?=
KERBO_WINDOWS_CACHE ?= /var/cache/kerbo-windows

PACKAGE_LISTS = scripts/debian-packages
WITH_TESTS = -DKERBO_TESTS=OFF -DKERBO_BENCH=OFF
test bench: PACKAGE_LISTS = scripts/debian-packages scripts/debian-packages-test
test bench: WITH_TESTS = -DKERBO_TESTS=ON -DKERBO_BENCH=ON

.PHONY: all bootstrap configure build run test bench clean package windows windows-test windows-package

all: build

bootstrap:
	@scripts/bootstrap $(PACKAGE_LISTS)

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(WITH_TESTS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

run: build
	scripts/run $(BUILD_DIR)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

package: build
	cd $(BUILD_DIR) && cpack

bench: build
	$(BUILD_DIR)/bench/bench_conversion

# The script returns at once when its cache is up to date. The test programs
# are asked for their tests when ctest runs, not while building: the build
# runs no Windows program.
windows:
	KERBO_WINDOWS_CACHE=$(KERBO_WINDOWS_CACHE) scripts/windows-toolchain
	cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DKERBO_WINDOWS_PREFIX=$(KERBO_WINDOWS_CACHE)/prefix \
		-DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
		-DCMAKE_BUILD_TYPE=Release -DKERBO_BENCH=OFF $(WINDOWS_CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD_DIR) $(if $(WINDOWS_TARGETS),--target $(WINDOWS_TARGETS))

# The Windows build's tests under Wine.
windows-test: windows
	KERBO_WINDOWS_CACHE=$(KERBO_WINDOWS_CACHE) scripts/windows-test $(WINDOWS_BUILD_DIR)

# The Windows release from the whole Windows build: the installer
# (kerbo-waypoint-konverter-VERSION-windows-x64.exe) and the portable zip,
# both in $(WINDOWS_BUILD_DIR)/.
windows-package: windows
	cd $(WINDOWS_BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
