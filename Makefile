# Two entry points: `make play` and `make test`. Both install whatever Debian
# packages are missing first.
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: play build test fuzz bench install deps clean

play: build
	./build/bulls-cows

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# The fuzz targets, built with clang, each run for BC_FUZZ_SECONDS (20 s).
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBC_FUZZ=ON -DBC_TESTS=OFF \
	      -DBC_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz -j 3 --output-on-failure

bench: build
	./build/bench/console_bench

install: build
	cmake --install build --prefix $(PREFIX)

deps:
	@tools/install-deps

clean:
	rm -rf build build-debug build-fuzz
