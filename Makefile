# SPDX-License-Identifier: MIT
# Thin wrapper over CMake. `make run` builds and starts the program;
# `make test` installs what the tests need, then builds and runs every test.
BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEB_OUT ?= build-deb
WEB_BUILD ?= build-web
WINDOWS_BUILD ?= build-windows
WINDOWS_TEST_BUILD ?= build-windows-test
WINDOWS_CHECK ?= build-windows-check
WINDOWS_TOOLCHAIN = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
# Every folder the targets below create; `make clean` removes them all.
BUILD_FOLDERS = $(BUILD) $(TEST_BUILD) $(DEB_OUT) build-bench build-fuzz $(WEB_BUILD) \
  tests/web/node_modules $(WINDOWS_BUILD) $(WINDOWS_TEST_BUILD) $(WINDOWS_CHECK) build-wine

.PHONY: all run test check check-windows deps deb package-check install install-strip uninstall clean format fuzz web windows

# The prefix reaches the manual page's FILES and the catalogue folder built in.
all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target magcircuit

# Like `make test`, the packages first: installed as root, named otherwise.
run:
	bash scripts/install-deps.sh build
	$(MAKE) --no-print-directory all
	./$(BUILD)/magcircuit

deps:
	bash scripts/install-deps.sh

# The test build: Debug, with AddressSanitizer and UndefinedBehaviorSanitizer;
# the test builds take a warning for an error.
TEST_CONFIG = -DCMAKE_BUILD_TYPE=Debug -DMAGCIRCUIT_TESTS=ON -DMAGCIRCUIT_SANITIZE=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
WINDOWS_TEST_CONFIG = $(WINDOWS_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Debug -DMAGCIRCUIT_TESTS=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# The Windows program and its tests are cross-built first: the model and
# backend tests run under Wine with the others, and the smoke test of the
# Linux build's e2e suite runs that build's magcircuit.exe. Only the tests
# labelled timing get a second try (scripts/run-tests.sh); the run ends
# with the list of those that passed only on it. A skip fails the run
# unless tests/allowed-skips.txt allows it (scripts/test-outcomes.sh).
# Run as root, make test also runs the model, unit and end-to-end tests as a
# user who is not root (scripts/run-unprivileged.sh), since root may read
# and write what no other user can.
# Every test writes only inside a scratch folder of its own: check-home.sh
# records the home folder first and fails at the end if a test wrote there.
# The last line counts every test and check run (scripts/tally.sh).
TESTING = $(TEST_BUILD)/Testing
CHECKED = bash scripts/tally.sh check $(TESTING)/checks-tally.txt
test: deps
	mkdir -p $(TESTING)
	rm -f $(TESTING)/*tally.txt $(TESTING)/unprivileged-* $(WINDOWS_TEST_BUILD)/Testing/tally.txt
	bash scripts/check-home.sh --before $(TEST_BUILD)/home-before
	cmake -S . -B $(WINDOWS_TEST_BUILD) $(WINDOWS_TEST_CONFIG) >/dev/null
	cmake --build $(WINDOWS_TEST_BUILD) -j $(JOBS)
	bash scripts/wine-run.sh --prepare
	cmake -S . -B $(TEST_BUILD) $(TEST_CONFIG) \
	  -DMAGCIRCUIT_WINDOWS_EXE=$(CURDIR)/$(WINDOWS_TEST_BUILD)/magcircuit.exe >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	$(CHECKED) bash scripts/check-includes.sh
	$(CHECKED) bash scripts/check-layout-table.sh
	$(CHECKED) bash scripts/check-test-names.sh $(TEST_BUILD)
	$(CHECKED) bash scripts/check-test-labels.sh $(TEST_BUILD)
	$(CHECKED) bash scripts/check-messages.sh
	$(CHECKED) bash scripts/check-spdx.sh
	$(CHECKED) bash scripts/check-format.sh
	$(CHECKED) bash scripts/check-manual.sh $(TEST_BUILD)
	$(CHECKED) bash tests/gate/self-test.sh
	$(CHECKED) bash tests/gate/check-home-test.sh
	$(CHECKED) bash tests/gate/check-layers-test.sh
	$(CHECKED) bash scripts/run-fuzz.sh 30
	JOBS=$(JOBS) bash scripts/run-tests.sh $(TEST_BUILD)
	if [ "$$(id -u)" = 0 ]; then JOBS=$(JOBS) bash scripts/run-unprivileged.sh $(TEST_BUILD); fi
	JOBS=$(JOBS) bash scripts/run-tests.sh $(WINDOWS_TEST_BUILD)
	$(CHECKED) bash scripts/check-clean.sh
	$(CHECKED) bash scripts/check-home.sh --after $(TEST_BUILD)/home-before
	@cat $(TESTING)/passed-on-retry.txt
	@if [ -f $(TESTING)/unprivileged-passed-on-retry.txt ]; then \
	  echo "As a user who is not root:"; cat $(TESTING)/unprivileged-passed-on-retry.txt; fi
	@bash scripts/tally.sh close $(TESTING)/*tally.txt $(WINDOWS_TEST_BUILD)/Testing/tally.txt

# The edit-compile-test loop: builds the model and unit tests in the test
# build and runs them once, without the end-to-end, browser and package
# tests. make test stays the whole gate.
CHECK_TARGETS = model_tests terminal_tests web_parts_tests
check:
	test -f $(TEST_BUILD)/CMakeCache.txt || cmake -S . -B $(TEST_BUILD) $(TEST_CONFIG) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS) --target $(CHECK_TARGETS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS) -L '^(model|terminal)$$'

# The same loop for the Windows halves: the model, report and terminal unit
# tests cross-built with mingw-w64 and run under Wine, so a change to a
# Windows-only file is compiled and tested without the whole gate.
check-windows:
	bash scripts/install-deps.sh build windows
	test -f $(WINDOWS_TEST_BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(WINDOWS_TEST_BUILD) $(WINDOWS_TEST_CONFIG) >/dev/null
	cmake --build $(WINDOWS_TEST_BUILD) -j $(JOBS) --target model_tests terminal_tests
	bash scripts/wine-run.sh --prepare
	ctest --test-dir $(WINDOWS_TEST_BUILD) --output-on-failure -j $(JOBS) -L '^(model|terminal)$$'

# The browser page and what a teacher publishes with it, in build-web/site/ (Emscripten).
# Emscripten's JavaScript optimizer needs Debian's Node modules on its path.
web:
	bash scripts/install-deps.sh build web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target magcircuit_site

# magcircuit.exe for 64-bit Windows, statically linked, in build-windows/,
# and the zip for students beside it: the .exe, README.txt, LICENSE.txt and
# the notices of the runtime linked in (cmake/windows_zip.cmake).
windows:
	bash scripts/install-deps.sh build windows
	cmake -S . -B $(WINDOWS_BUILD) $(WINDOWS_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target magcircuit windows_zip

# Longer fuzzing runs (seconds per target).
FUZZ_SECONDS ?= 600
fuzz:
	bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

# The Debian package and its debug symbols, in $(DEB_OUT)/.
deb:
	JOBS=$(JOBS) bash scripts/build-deb.sh $(DEB_OUT)

# Builds the package twice (the bytes must match), runs lintian and
# hardening-check, installs it into a scratch root and runs it from there;
# builds the Windows .exe and zip twice (the bytes must match) and checks
# the zip's files.
package-check:
	JOBS=$(JOBS) bash scripts/package-check.sh $(DEB_OUT)
	JOBS=$(JOBS) bash scripts/windows-package-check.sh $(WINDOWS_CHECK)

# PREFIX (default /usr/local) and DESTDIR as usual.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The same files, the program without its symbols and debug information.
install-strip: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall: all
	DESTDIR="$(DESTDIR)" bash scripts/uninstall.sh $(BUILD) "$(PREFIX)"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_FOLDERS)

# Benchmarks in a release build. Each prints its figures; every one goes
# into bench/figures.md with the date, the commit, the cores and the load
# (scripts/bench-figures.sh). A new benchmark is one more $(BENCH_RUN) line.
BENCH_FIGURES = bench/figures.md
BENCH_DRAFT = build-bench/figures.md
BENCH_RUN = bash scripts/bench-figures.sh run $(BENCH_DRAFT)
.PHONY: bench
bench:
	bash scripts/install-deps.sh
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMAGCIRCUIT_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS) --target magcircuit bench_render bench_compare bench_terminal bench_slow_link \
	  bench_report_rows bench_check
	bash tests/web/build-page.sh . build-bench/web-page
	cd tests/web && npm ci --no-audit --no-fund --prefer-offline >/dev/null
	bash scripts/bench-figures.sh begin $(BENCH_DRAFT)
	$(BENCH_RUN) "The renderer" ./build-bench/bench/bench_render
	$(BENCH_RUN) "Bytes against the ncursesw reference" ./build-bench/bench/bench_compare
	$(BENCH_RUN) "The program in a pseudo-terminal" ./build-bench/bench/bench_terminal
	$(BENCH_RUN) "Behind a slow line" ./build-bench/bench/bench_slow_link
	$(BENCH_RUN) "The report files' cost to a row" ./build-bench/bench/bench_report_rows
	$(BENCH_RUN) "The check of a long table" ./build-bench/bench/bench_check
	$(BENCH_RUN) "The browser page" env MAGCIRCUIT_PAGE=$(CURDIR)/build-bench/web-page/site/index.html \
	  node bench/web/page_bench.mjs
	bash scripts/bench-figures.sh end $(BENCH_DRAFT) $(BENCH_FIGURES)
