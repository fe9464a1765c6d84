# Thin wrapper: setup, configure, build, play, test, bench, soak.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# A compiler named on the command line or in the environment (make test CXX=clang++
# BUILD=build-clang) builds with it; make's own default leaves the choice to CMake.
ifneq ($(origin CXX),default)
COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif

.PHONY: all setup configure build play test bench soak clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/overheat $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The game's table comes last, under xvfb-run where there is no display, for its windowed figures.
XVFB := $(if $(DISPLAY),,$(shell command -v xvfb-run >/dev/null 2>&1 && echo xvfb-run -a))
bench: build
	@for b in $(BUILD)/bench/bench_*; do [ "$$b" = $(BUILD)/bench/bench_game ] || "$$b" || exit $$?; done
	@$(XVFB) $(BUILD)/bench/bench_game

# A thousand seeded runs of the game on one save, each checked (tools/soak says what).
soak: build
	@python3 tools/soak --runs 1000 --program $(BUILD)/overheat

clean:
	@rm -rf $(BUILD)
