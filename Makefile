# Entry points; see README.md.
BUILD_DIR ?= build/release
SAN_DIR   ?= build/sanitize
FUZZ_DIR  ?= build/fuzz
# `make fuzz`: seconds per target, and how many targets run at once (one core each).
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 4
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=
# The browser build: its libraries (scripts/web-deps) and the page; `make serve-web` serves it.
WEB_DIR      ?= build/web
WEB_DEPS_DIR ?= build/web-deps
WEB_HOST     ?= 127.0.0.1
WEB_PORT     ?= 8080
# Debian's emcc and emcmake run their JavaScript tools with node, which finds Debian's node modules
# (acorn and the rest) only on NODE_PATH.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: deps build play test bench kill-test test-sanitize soak fuzz clean web serve-web test-web
# `make kill-test`: how many times the game is killed while the bot plays (docs/saves.md).
KILLS     ?= 300

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/app/tovimart $(ARGS)

test: build web
	@cd $(BUILD_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 600
	@node tests/web/browser_test.js $(WEB_DIR)

web: deps
	@scripts/web-deps $(WEB_DEPS_DIR) $(JOBS)
	@emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DTOVI_WEB_PREFIX=$(abspath $(WEB_DEPS_DIR))/prefix >/dev/null
	@cmake --build $(WEB_DIR) -j $(JOBS)

serve-web: web
	@scripts/serve-web $(WEB_DIR) $(WEB_HOST) $(WEB_PORT)

# The browser test alone: Chromium, headless, with touch at 844x390 (tests/web/browser_test.js).
test-web: web
	@node tests/web/browser_test.js $(WEB_DIR)

bench: build
	@cmake --build $(BUILD_DIR) --target run-bench

# The bot plays while the game is killed KILLS times; every restart's save is checked.
kill-test: build
	@$(BUILD_DIR)/bench/saves/kill_campaign $(BUILD_DIR)/app/tovimart --kills $(KILLS) 2>$(BUILD_DIR)/kill-test.log

test-sanitize: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_SANITIZE=ON -DTOVI_BENCH=OFF >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@cd $(SAN_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 ctest -LE gui --output-on-failure -j $(JOBS) --timeout 900
	@# The software GL driver keeps allocations it never frees past exit; leaks are checked everywhere else.
	@cd $(SAN_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ctest -L gui \
	  --output-on-failure -j $(JOBS) --timeout 900

# The bot plays 30 days under ASan and LeakSanitizer; memory by day goes to $(SAN_DIR)/soak/memory.csv.
soak: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_SANITIZE=ON -DTOVI_BENCH=OFF >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS) --target tovimart
	@scripts/soak $(SAN_DIR)/app/tovimart $(SAN_DIR)/soak

# Every libFuzzer target under ASan and UBSan for FUZZ_SECONDS, from its seed corpus in fuzz/corpus.
# New inputs gather in $(FUZZ_DIR)/corpus/<target>, crashes in $(FUZZ_DIR)/findings/<target>
# (copy each into fuzz/corpus/<target> so the unit suite replays it); a finding fails the run.
fuzz:
	@scripts/install-deps --fuzz
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DTOVI_FUZZ=ON -DTOVI_TESTS=OFF -DTOVI_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz-targets
	@ls $(FUZZ_DIR)/fuzz/fuzz_* | xargs -P $(FUZZ_JOBS) -I{} sh -c 'scripts/run-fuzz "$$1" $(FUZZ_SECONDS) $(FUZZ_DIR)' _ {}
	@scripts/run-fuzz --summary $(FUZZ_DIR)

clean:
	rm -rf build
