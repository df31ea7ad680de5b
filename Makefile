# Front door: every target installs what is missing for it first.
BUILD_DIR ?= build
# Asked by the shell when a folder is configured, after install-deps has installed ninja-build.
GENERATOR = $$(command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS ?= $(shell nproc)

# A second build folder for the same tests under AddressSanitizer and UndefinedBehaviorSanitizer:
# any memory fault or undefined behaviour ends its test with a failure. Leak reports are off
# (the toolkit keeps some allocations to the end of the process). Light optimisation and line
# tables only keep the build quick. Freed memory waits 8 MB of other frees before it is used
# again, not 256: a use after a free is still caught, and the crash tables' hundreds of short
# processes touch a quarter fewer fresh pages, each a fault, which a virtual machine pays dearly.
# The programs are linked at a fixed address (-no-pie): the sanitizers' records of every global
# and every check would otherwise be half a million relocations, made again by every process
# the crash tables start. The test programs' own code is not optimised (-O0): the sanitizers
# find in it what they find at -O1, and it compiles in half the time; the library and the
# tests' shared support keep -O1.
SANITIZE_RUNTIME := detect_leaks=0:quarantine_size_mb=8:thread_local_quarantine_size_kb=64
SANITIZE_DIR ?= build-asan
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: deps configure build run test test-sanitize bench clean

# What each target installs (scripts/install-deps run|test|bench|all): make run only what building
# and running the program needs, make test also what the tests need, make bench what the
# benchmarks need; make build and make deps everything.
deps:
	@bash scripts/install-deps all

# Configures the build folder when it lacks what a target builds: the program (the folder's
# cache), the tests (tests/) or the benchmarks (bench/). A folder that make run configured before
# Google Test or Google Benchmark was installed holds the program only, and is configured again
# once they are there, with the generator it was made with.
define configure_for
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)"; \
	elif [ ! -d $(BUILD_DIR)/$(1) ]; then cmake -S . -B $(BUILD_DIR); fi
endef

configure: deps
	$(call configure_for,bench)

# Everything: the program, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Each front-door target builds only what it needs.
run:
	@bash scripts/install-deps run
	$(call configure_for,.)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lotto3d
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/lotto3d; \
	else \
	  echo "No display found: starting lotto3d under xvfb-run (virtual screen, nothing will be visible)."; \
	  xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD_DIR)/lotto3d; \
	fi

test:
	@bash scripts/install-deps test
	$(call configure_for,tests)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lotto3d lotto3d_tests
	@QT_QPA_PLATFORM=offscreen bash scripts/run-tests $(BUILD_DIR) -j $(JOBS)

test-sanitize:
	@bash scripts/install-deps test
	@if [ ! -f $(SANITIZE_DIR)/CMakeCache.txt ]; then \
	  cmake -S . -B $(SANITIZE_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	    -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS) -no-pie" \
	    -DLOTTO3D_TEST_PROGRAM_FLAGS=-O0; \
	fi
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target lotto3d lotto3d_tests
	@QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=$(SANITIZE_RUNTIME) \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 bash scripts/run-tests $(SANITIZE_DIR) -j $(JOBS)

bench:
	@bash scripts/install-deps bench
	$(call configure_for,bench)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target lotto3d_benchmarks
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
