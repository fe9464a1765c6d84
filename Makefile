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

play: build
	@$(BUILD)/overheat $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do "$$b" || exit $$?; done

clean:
	@rm -rf $(BUILD)

# The web build: WebAssembly in build-web/ (index.html, index.js, index.wasm, index.data), with
# the libraries scripts/setup-web builds once. serve-web serves it on localhost.
WEB_BUILD ?= build-web
WEB_DEPS ?= $(CURDIR)/build-web-deps
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: setup-web web serve-web test-web bench-web

setup-web:
	@WEB_DEPS=$(WEB_DEPS) bash scripts/setup-web

web: setup-web
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DOVERHEAT_WEB_DEPS=$(WEB_DEPS) > /dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target overheat
	@echo "web: $(WEB_BUILD)/index.html"

serve-web: web
	@echo "serving $(WEB_BUILD) at http://localhost:$(WEB_PORT)/"
	@cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The web build in headless Chromium at 390x844 with touch, beside the native build.
test-web: build web
	@WEB_BUILD=$(WEB_BUILD) BUILD=$(BUILD) node tests/web/web_test.js

# Size, first frame and frame rate of the web build in headless Chromium.
bench-web: web
	@WEB_BUILD=$(WEB_BUILD) node tests/web/web_bench.js
