# Thin wrapper over CMake. `make run` builds and starts the program;
# `make test` installs what the tests need, then builds and runs every test.
BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc)

.PHONY: all run test deps deb install clean format fuzz

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target magcircuit

run: all
	./$(BUILD)/magcircuit

deps:
	bash scripts/install-deps.sh

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMAGCIRCUIT_TESTS=ON -DMAGCIRCUIT_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	bash scripts/check-includes.sh
	bash scripts/check-messages.sh
	bash scripts/run-fuzz.sh 30
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

# Longer fuzzing runs (seconds per target).
FUZZ_SECONDS ?= 600
fuzz:
	bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

# A Debian package of a release build, in build-release/.
deb:
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build-release -j $(JOBS) --target magcircuit
	cd build-release && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD)

# Benchmarks in a release build; prints their figures.
.PHONY: bench
bench:
	bash scripts/install-deps.sh
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMAGCIRCUIT_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS) --target magcircuit bench_render bench_compare bench_terminal
	./build-bench/bench/bench_render
	./build-bench/bench/bench_compare
	./build-bench/bench/bench_terminal
