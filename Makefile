# Entry points; see README.md.
BUILD_DIR ?= build/release
SAN_DIR   ?= build/sanitize
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build play test bench test-sanitize clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/app/tovimart $(ARGS)

test: build
	@cd $(BUILD_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@cmake --build $(BUILD_DIR) --target run-bench

test-sanitize: deps
	@cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_SANITIZE=ON -DTOVI_BENCH=OFF >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@cd $(SAN_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 ctest -LE gui --output-on-failure -j $(JOBS) --timeout 900
	@# The software GL driver keeps allocations it never frees past exit; leaks are checked everywhere else.
	@cd $(SAN_DIR) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ctest -L gui --output-on-failure -j $(JOBS) --timeout 900

clean:
	rm -rf build
