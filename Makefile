# Thin wrapper: setup, configure, build, play, test, test-asan, fuzz, bench, soak.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# A compiler named on the command line or in the environment (make test CXX=clang++
# BUILD=build-clang) builds with it; make's own default leaves the choice to CMake.
ifneq ($(origin CXX),default)
COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif
# WERROR=1 makes every warning fail the build (CI sets it). Off by default: a newer compiler on a
# newcomer's machine may warn where ours does not, and should not stop `make play`.
WERROR ?= 0
ifeq ($(WERROR),1)
WARNINGS := -DOVERHEAT_WERROR=ON
else
WARNINGS := -DOVERHEAT_WERROR=OFF
endif
# Builds show their warnings, their progress and one closing line (scripts/quiet-build).
QUIET_BUILD := python3 scripts/quiet-build

.PHONY: all setup configure build play test test-asan check-clang fuzz bench soak clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILER) $(WARNINGS) > /dev/null

build: configure
	@$(QUIET_BUILD) build cmake --build $(BUILD) -j $(JOBS)

play: configure
	@$(QUIET_BUILD) build cmake --build $(BUILD) -j $(JOBS) --target overheat
	@$(BUILD)/overheat $(ARGS)

# On a terminal the tests' progress is one line; what fails shows its output.
test: build
	@cd $(BUILD) && ctest --output-on-failure --progress -j $(JOBS)

# Every native source once more through clang++ with warnings as errors, without generating code:
# clang warns where g++ does not (CI runs it; it takes a fraction of a second build).
check-clang: configure
	@bash scripts/setup --clang
	@python3 tools/check_clang_warnings.py --build $(BUILD) --jobs $(JOBS)

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its
# own; the first error fails the run. Its guarded stack frames are several times larger, so the
# tests get a larger stack: a tree of objects nested 10,000 deep needs 4 to 8 MB in a normal build.
# The soak, the level check and the ghost's races are left to the normal run: they play whole
# levels many times over (slow under the sanitizers), and the sanitizer's quarantine of freed memory
# makes the soak's memory-growth check meaningless; the crash-safety run still plays the program
# under them, and the ghost's file reader is tested under them on its own. The skin pictures' check
# compares assets, which the sanitizers have nothing to say about.
ASAN_BUILD ?= build-asan
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVERHEAT_SANITIZE=ON \
	  $(WARNINGS) > /dev/null
	@$(QUIET_BUILD) "sanitizer build" cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ulimit -s 262144 && \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure --progress -j $(JOBS) -E '^(soak_thirty_runs|validate_levels|skin_pictures_up_to_date|GhostRaces\..*)$$'

# Each fuzz target for FUZZ_SECONDS, from its seeds in fuzz/corpus/NAME/ (left as committed; what
# the fuzzer learns goes to the build folder). A crash, leak or hang stops the run and is saved
# in $(FUZZ_BUILD)/findings/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= scene replay rich_text date_time settings_db outbox_db special_file
fuzz:
	@bash scripts/setup-fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOVERHEAT_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@mkdir -p $(FUZZ_BUILD)/findings
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- $$dict \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit $$?; \
	done

# Every benchmark, the game's table last (under xvfb-run where there is no display), the web
# build's when it can be made (make web), then the lines that missed their goal.
bench: build
	@bash scripts/bench $(BUILD) $(WEB_BUILD)

# A thousand seeded runs of the game on one save, each checked (tools/soak says what).
soak: build
	@python3 tools/soak --runs 1000 --program $(BUILD)/overheat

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
	  -DOVERHEAT_WEB_DEPS=$(WEB_DEPS) $(WARNINGS) > /dev/null
	@$(WEB_ENV) $(QUIET_BUILD) web cmake --build $(WEB_BUILD) -j $(JOBS) --target overheat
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
