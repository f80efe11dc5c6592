# make test: install what is missing, build, run every test.
# make run:  install what is missing, build, start the program.
# make package: install what is missing, build, make the Debian package.
# make fuzz: build the fuzz targets with clang and run each FUZZ_RUNS inputs.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=
FUZZ_RUNS ?= 100000

.PHONY: all deps configure build test run package bench sanitize fuzz format clean

all: build

deps:
	./tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300 --repeat after-timeout:2

run: build
	./tools/run-program $(BUILD)/app/tarnivo

package: build
	cmake --build $(BUILD) --target package

bench: build
	./tools/run-benchmarks $(BUILD)

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DTARNIVO_SANITIZE=ON -DTARNIVO_BENCHMARKS=OFF"

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTARNIVO_FUZZ=ON -DTARNIVO_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz --target fuzzers -j$(JOBS)
	./tools/run-fuzzers build-fuzz $(FUZZ_RUNS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
