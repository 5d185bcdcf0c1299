# Two entry points: `make play` and `make test`. Both install whatever Debian
# packages are missing first.
JOBS ?= $(shell nproc)

.PHONY: play build test bench deps clean

play: build
	./build/bulls-cows

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

bench: build
	./build/bench/console_bench

deps:
	@tools/install-deps

clean:
	rm -rf build build-debug
