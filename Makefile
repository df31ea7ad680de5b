# Front door: every target installs what is missing first.
BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)"; fi

# Everything: the program, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Each front-door target builds only what it needs.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lotto3d
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD_DIR)/lotto3d; \
	else \
	  echo "No display found: starting lotto3d under xvfb-run (virtual screen, nothing will be visible)."; \
	  xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD_DIR)/lotto3d; \
	fi

test: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lotto3d_tests
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lotto3d_benchmarks
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

clean:
	@rm -rf $(BUILD_DIR)
