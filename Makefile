# make test: install what is missing, build, run every test.
# make run:  install what is missing, build, start the program.
# make package: install what is missing, build, make the Debian package.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run package bench sanitize format clean

all: build

deps:
	./tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

run: build
	./tools/run-program $(BUILD)/app/tarnivo

package: build
	cmake --build $(BUILD) --target package

bench: build
	./tools/run-benchmarks $(BUILD)

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DTARNIVO_SANITIZE=ON -DTARNIVO_BENCHMARKS=OFF"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
