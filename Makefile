# Two entry points: `make play` and `make test`. Each first installs the
# Debian packages it needs that are missing (tools/packages/*.txt).
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: play build test fuzz bench install clean

play: build
	./build/bulls-cows

build:
	@tools/install-deps play
	@echo "Building the game in build/ ..."
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) -- --no-print-directory -s
	@echo "Built build/bulls-cows."

test:
	@tools/install-deps play test
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# The fuzz targets, built with clang, each run for BC_FUZZ_SECONDS (20 s).
fuzz:
	@tools/install-deps play test
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBC_FUZZ=ON -DBC_TESTS=OFF \
	      -DBC_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz -j 3 --output-on-failure

bench: build
	@tools/install-deps bench
	cmake -S . -B build -DBC_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS) --target console_bench window_bench
	./build/bench/console_bench

install: build
	cmake --install build --prefix $(PREFIX)

clean:
	rm -rf build build-debug build-fuzz
