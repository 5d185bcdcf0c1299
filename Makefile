# Two entry points: `make play` and `make test`. Each first installs the
# Debian packages it needs that are missing (tools/packages/*.txt).
JOBS ?= $(shell nproc)
# Tests at once: twice the processors, since most of them wait (on their
# X servers and terminals, the game's own clock); a window test counts
# for two (its X server and the game).
TEST_JOBS ?= $(shell echo $$(($(JOBS) * 2)))

PREFIX ?= /usr/local

.PHONY: play build test check release-check release-check-build release-check-run fuzz fuzz-build fuzz-run bench install deb clean host web web-serve web-test-packages windows windows-test lint

# The game's own endings are no failure of make's: the error report's
# status, or 130 after Ctrl+C, would have make print "Error N" under the
# game's last screen. The game says itself how it ended; make ends quietly.
# Ctrl+C reaches the recipe's shell too, which would die of it (make then
# says "Interrupt"): it waits for the game instead, which handles it.
play: build
	@trap : INT; ./build/bulls-cows || true

build:
	@tools/install-deps play
	@echo "Building the game in build/ ..."
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) -- --no-print-directory -s
	@echo "Built build/bulls-cows."

# The tests mostly wait (on X servers, terminals, the browser, the game's
# own clock), and what make test builds and checks besides runs beside
# them, at the lowest priority (nice 19) so that the tests keep the
# processors they ask for: the release check's build and package, the
# fuzz targets' build and run, and make lint. The release check's tests
# follow the sanitizer run's. What ran beside prints its output, kept in
# build-debug/*.log, after the tests'; make test fails when any part fails.
test:
	@tools/install-deps play test deb windows
	@$(MAKE) --no-print-directory web web-test-packages
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	@echo "The release check's build and package, the fuzz targets and make lint, beside the tests ..."
	@status=0; \
	nice -n 19 $(MAKE) --no-print-directory lint >build-debug/lint.log 2>&1 & lint=$$!; \
	nice -n 19 $(MAKE) --no-print-directory release-check-build >build-debug/release-check.log 2>&1 & release=$$!; \
	nice -n 19 $(MAKE) --no-print-directory fuzz >build-debug/fuzz.log 2>&1 & fuzz=$$!; \
	ctest --preset debug -j $(TEST_JOBS) || status=1; \
	if wait $$release; then \
	  $(MAKE) --no-print-directory release-check-run || status=1; \
	else \
	  status=1; cat build-debug/release-check.log; echo "make test: the release check's build failed"; \
	fi; \
	echo "make fuzz ..."; wait $$fuzz || status=1; cat build-debug/fuzz.log; \
	echo "make lint ..."; wait $$lint || status=1; cat build-debug/lint.log; \
	exit $$status
	$(MAKE) --no-print-directory windows-test

# The unit tests alone (CTest label unit) in the sanitizer build: a quick
# run while working.
check:
	@tools/install-deps play test
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS) -L unit

# The release build (-O3) as the package ships it, with GCC and warnings
# as errors: GCC's warnings of the optimiser and the faults that show only
# there. It runs the unit and device tests and packs the Debian package,
# whose tests (and the install's) run here; the sanitizer build is clang's.
release-check:
	@$(MAKE) --no-print-directory release-check-build
	@$(MAKE) --no-print-directory release-check-run
release-check-build:
	@tools/install-deps play test
	@$(MAKE) --no-print-directory deb DEB_PRESET=release-check DEB_BUILD=build-release-check
release-check-run:
	ctest --preset release-check -j $(TEST_JOBS)

# The fuzz targets, built with clang, each run for BC_FUZZ_SECONDS (20 s).
fuzz:
	@$(MAKE) --no-print-directory fuzz-build
	@$(MAKE) --no-print-directory fuzz-run
fuzz-build:
	@tools/install-deps play test
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBC_FUZZ=ON -DBC_TESTS=OFF \
	      -DBC_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
fuzz-run:
	ctest --test-dir build-fuzz -j 3 --output-on-failure

# In a build folder of its own: the release one (build/) never needs Google Benchmark.
bench:
	@tools/install-deps play bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBC_TESTS=OFF -DBC_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS) --target console_bench window_bench draw_bench
	./build-bench/bench/console_bench

# What the cross builds (the page, Windows) cannot make themselves, since
# their programs do not run here: the glyph table and the icons, made by a
# native build of their own (build-host/): `make host TARGETS="..."`.
BC_CONSOLE_FONT ?= /usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz
HOST := build-host
host:
	@mkdir -p $(HOST)
	@cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Release -DBC_TESTS=OFF -DBC_CONSOLE_FONT=$(BC_CONSOLE_FONT) \
	      >$(HOST)/configure.log 2>&1 || { cat $(HOST)/configure.log; exit 1; }
	@cmake --build $(HOST) --target $(TARGETS) -j $(JOBS) -- --no-print-directory -s

# The page that plays the game in a browser: build-web/site/, ready for any
# static host.
WEB_PORT ?= 8000
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

web:
	@tools/install-deps play web
	@$(MAKE) --no-print-directory host TARGETS="glyphs web_icons"
	@mkdir -p build-web
	@echo "Building the page in build-web/site/ ..."
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -DBC_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel \
	      -DBC_GLYPHS_SOURCE=$(CURDIR)/$(HOST)/src/generated/font_data.cpp \
	      -DBC_WEB_ICONS=$(CURDIR)/$(HOST)/data/web-icons >build-web/configure.log 2>&1 \
	      || { cat build-web/configure.log; exit 1; }
	@$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS) -- --no-print-directory -s
	@echo "Built build-web/site/ (make web-serve shows it at http://127.0.0.1:$(WEB_PORT)/)."

# The npm packages of the page's tests and benchmarks, as locked.
web-test-packages: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@echo "Installing the page's test packages (npm ci) ..."
	@cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error

# Serves the page on this machine only, each file compressed as the
# browser accepts (its .br or .gz copy), as a static host would.
web-serve: web
	@python3 tools/serve_site.py --port $(WEB_PORT) build-web/site

install: build
	cmake --install build --prefix $(PREFIX)

# build-deb/bulls-cows_VERSION_ARCH.deb from a release build of its own
# (build/ stays as `make play` made it), laid out under /usr and built with
# Debian's flags, every hardening feature on. The release check builds and
# packs its own folder so (DEB_PRESET=release-check DEB_BUILD=its folder).
DEB_PRESET ?= release
DEB_BUILD ?= build-deb
deb_flags = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
deb:
	@tools/install-deps play deb
	cmake --preset $(DEB_PRESET) -B $(DEB_BUILD) -DCMAKE_INSTALL_PREFIX=/usr \
	      -DCMAKE_CXX_FLAGS="$(call deb_flags,CPPFLAGS) $(call deb_flags,CXXFLAGS)" \
	      -DCMAKE_EXE_LINKER_FLAGS="$(call deb_flags,LDFLAGS)" \
	      -DCMAKE_SHARED_LINKER_FLAGS="$(call deb_flags,LDFLAGS)" \
	      -DCMAKE_MODULE_LINKER_FLAGS="$(call deb_flags,LDFLAGS)" >/dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# The Windows download, cross-built with Debian's mingw-w64:
# build-windows/bulls-cows-VERSION-windows-x64.zip and
# build-windows/bulls-cows-VERSION-setup.exe. Its SDL2 and libpng are built
# once from Debian's source packages (build-windows/deps); the glyph table
# and the icon come from the native build-host/.
WINDOWS := build-windows
WINDOWS_DEPS := $(WINDOWS)/deps

# WINDOWS_OPTIONS: more of CMake's settings (windows-test gives its own).
windows:
	@tools/install-deps play windows
	@$(MAKE) --no-print-directory host TARGETS="glyphs windows_icon"
	@tools/windows/build-deps $(WINDOWS_DEPS)
	@echo "Building the Windows program in $(WINDOWS)/ ..."
	@cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x64.cmake -DCMAKE_BUILD_TYPE=Release \
	      -DBC_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DEPS)/prefix -DCMAKE_PREFIX_PATH=$(CURDIR)/$(WINDOWS_DEPS)/prefix \
	      -DBC_GLYPHS_SOURCE=$(CURDIR)/$(HOST)/src/generated/font_data.cpp \
	      -DBC_WINDOWS_ICON=$(CURDIR)/$(HOST)/data/windows/bulls-cows.ico $(WINDOWS_OPTIONS) \
	      >$(WINDOWS)/configure.log 2>&1 || { cat $(WINDOWS)/configure.log; exit 1; }
	@cmake --build $(WINDOWS) -j $(JOBS) -- --no-print-directory -s
	@cmake --build $(WINDOWS) --target windows_package -- --no-print-directory -s
	@echo "Built $(WINDOWS)/bulls-cows-*-windows-x64.zip and $(WINDOWS)/bulls-cows-*-setup.exe."

# The Windows build's tests under wine64 (tests/windows), warnings as
# errors, beside a native build that they compare with: WINDOWS_NATIVE, the
# sanitizer build of `make test` unless told otherwise (its program and
# window_check are built here when missing).
WINDOWS_NATIVE ?= build-debug
windows-test:
	@tools/install-deps play test windows
	@[ -f $(WINDOWS_NATIVE)/CMakeCache.txt ] || cmake --preset debug >/dev/null
	@cmake --build $(WINDOWS_NATIVE) --target bulls-cows window_check -j $(JOBS) -- --no-print-directory -s
	@$(MAKE) --no-print-directory windows \
	      WINDOWS_OPTIONS="-DBC_WERROR=ON -DBC_WINDOWS_TESTS=ON -DBC_NATIVE_BUILD=$(CURDIR)/$(WINDOWS_NATIVE)"
	ctest --test-dir $(WINDOWS) -j $(JOBS) --output-on-failure

# The layout (.clang-format) and clang-tidy's checks (.clang-tidy) over
# src/ and tests/: every line the formatter would change and every finding
# fails. clang-tidy reads the sanitizer build's compile commands, so it
# sees each file as built.
LINT_SOURCES = $(shell find src tests -name '*.cpp' -o -name '*.h')

lint:
	@tools/install-deps play test
	cmake --preset debug >/dev/null
	@echo "clang-format --dry-run -Werror over src/ and tests/ ..."
	@clang-format --dry-run -Werror $(LINT_SOURCES)
	@echo "run-clang-tidy over src/ and tests/ (its whole output in build-debug/clang-tidy.log) ..."
	@run-clang-tidy -quiet -p build-debug -j $(JOBS) '^$(CURDIR)/(src|tests)/' >build-debug/clang-tidy.log 2>&1; \
	  status=$$?; grep -Ev '^(clang-tidy(-[0-9]+)? |[0-9]+ warnings? generated\.$$)' build-debug/clang-tidy.log; \
	  [ $$status != 0 ] || echo "clang-tidy: nothing found"; exit $$status

clean:
	rm -rf build build-deb build-debug build-fuzz build-release-check build-bench build-host build-web build-windows
