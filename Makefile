# Thin wrapper: setup, configure, build, play, test, bench.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# A compiler named on the command line or in the environment (make test CXX=clang++
# BUILD=build-clang) builds with it; make's own default leaves the choice to CMake.
ifneq ($(origin CXX),default)
COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: all setup configure build play test bench clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Quiet when there is nothing to build, so that the game's own lines (such as the one about a
# missing display) are what shows; what was built, and any build error, still show.
play: configure
	@out=$$(cmake --build $(BUILD) -j $(JOBS) --target overheat 2>&1) || { printf '%s\n' "$$out"; exit 1; }; \
	  printf '%s\n' "$$out" | grep -vE '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated|^g?make\[[0-9]+\]: (Entering|Leaving) directory|^$$' || true
	@$(BUILD)/overheat $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do "$$b" || exit $$?; done

clean:
	@rm -rf $(BUILD)
