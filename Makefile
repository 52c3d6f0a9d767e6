# Drives CMake so that a new user needs no flags. Build trees live under build/.
JOBS ?= $(shell nproc)

.PHONY: all run test bench clean

all:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target corvanth

run: all
	./build/release/corvanth

bench: all
	./build/release/corvanth bench

test:
	@echo "test: not wired yet"

clean:
	rm -rf build
