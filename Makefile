# The README's commands. Each one does all of its own set-up on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: deps configure build test test-core test-asan bench run app clean

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test with CTest, then the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build directory (the exhaustive scans are left to
# the optimised build).
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLOWICK_SANITIZE=ON \
	    -DTALLOWICK_APP=OFF -DTALLOWICK_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN_BUILD) -L core -E Exhaustive --output-on-failure -j $(JOBS)

bench: build
	@mkdir -p $(BUILD)/bench-results
	@for b in $(BUILD)/bench/*_bench; do \
	    echo "== $$b"; \
	    $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	        --benchmark_out=$(BUILD)/bench-results/$$(basename $$b).json \
	        --benchmark_out_format=json || exit 1; \
	done

run: build
	$(BUILD)/tools/tallowick-cli demo

# Builds and opens the Qt Quick app.
app: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target tallowick
	$(BUILD)/src/app/tallowick

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
