# Drives CMake so that a new user needs no flags. Build trees live under build/.
#   make        optimised engine for x86-64: build/release/corvanth
#   make run    builds it and starts it in UCI mode
#   make test   whole suite: Release x86-64, Release 32-bit, Debug ASan+UBSan, TSan (thread tests)
#   make bench  builds Release and runs the built-in benchmark

CORES := $(shell nproc 2>/dev/null || echo 2)
# Compiling is memory-bound well before it runs out of cores.
JOBS ?= $(shell n=$(CORES); [ $$n -gt 16 ] && n=16; echo $$n)
TEST_JOBS ?= $(CORES)

RELEASE := build/release
RELEASE32 := build/release-m32
ASAN := build/debug-asan
TSAN := build/tsan

# Any sanitizer report ends the process with a failure.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# Light optimisation keeps the sanitized searches quick; assertions stay on.
SANITIZER_OPT := -g -O1
CTEST := ctest --output-on-failure -j $(TEST_JOBS)

.PHONY: all run test bench clean prereqs prereqs-test

all: prereqs
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS) --target corvanth

run: all
	./$(RELEASE)/corvanth

bench: all
	./$(RELEASE)/corvanth bench

# The engine needs only cmake and g++; the suite also the 32-bit toolchain and googletest.
prereqs:
	@sh tools/check-prereqs.sh engine

prereqs-test:
	@sh tools/check-prereqs.sh test

# Both Release trees are built first: the release run compares their benchmark node counts.
test: prereqs-test
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake -S . -B $(RELEASE32) -DCMAKE_BUILD_TYPE=Release -DCORVANTH_M32=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --build $(RELEASE32) -j $(JOBS)
	cd $(RELEASE) && CORVANTH_M32_BINARY=$(CURDIR)/$(RELEASE32)/corvanth $(CTEST)
	cd $(RELEASE32) && $(CTEST)
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$(SANITIZER_OPT)" -DCORVANTH_SANITIZE=address,undefined
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && $(SANITIZER_ENV) $(CTEST) -E '^BenchTargets\.'
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$(SANITIZER_OPT)" -DCORVANTH_SANITIZE=thread
	cmake --build $(TSAN) -j $(JOBS)
	cd $(TSAN) && $(SANITIZER_ENV) $(CTEST) -R '^Thread'

clean:
	rm -rf build
