# The two commands of the README: `make run` and `make test`. Both install
# what is missing (scripts/bootstrap), configure and build into build/.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test bench clean package

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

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

clean:
	rm -rf $(BUILD_DIR)
