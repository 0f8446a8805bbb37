#!/usr/bin/env bash
# Runs every built fuzz target for a bounded time and fails on the first crash, leak, timeout
# or sanitizer report.
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS [PARALLEL]
#
# SECONDS is the time per target; "smoke" shares about 150 seconds of wall time among the
# targets (3..15 s each), so the smoke stays within its budget however many targets exist.
# Each target reads its committed seed corpus (tests/fuzz/corpus/<target>/) but writes new
# inputs only to BUILD_DIR/fuzz-corpus/<target>/, so runs never touch the source tree. A crash
# leaves its input in BUILD_DIR/fuzz-artifacts/; copy it into the corpus directory as a
# regression fixture once it is fixed.
set -u
build=${1:?build directory}
seconds=${2:?seconds per target or "smoke"}
parallel=${3:-2}
source_dir=$(cd "$(dirname "$0")" && pwd)

targets=()
for src in "$source_dir"/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    if [ -x "$build/tests/fuzz/$name" ]; then
        targets+=("$name")
    else
        echo "fuzz: $name was not built" >&2
        exit 1
    fi
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets" >&2; exit 1; }

if [ "$seconds" = smoke ]; then
    seconds=$((150 * parallel / ${#targets[@]}))
    [ "$seconds" -gt 15 ] && seconds=15
    [ "$seconds" -lt 3 ] && seconds=3
fi

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
run_one() {
    local name=$1 build=$2 seconds=$3 source_dir=$4
    local work="$build/fuzz-corpus/$name" log="$build/fuzz-logs/$name.log"
    local seeds=()
    mkdir -p "$work"
    [ -d "$source_dir/corpus/$name" ] && seeds=("$source_dir/corpus/$name")
    if "$build/tests/fuzz/$name" "$work" "${seeds[@]}" -max_total_time="$seconds" -timeout=25 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        >"$log" 2>&1; then
        echo "fuzz: $name ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" \
            | grep -o '[0-9]*$') runs in ${seconds}s)"
    else
        echo "fuzz: $name FAILED, log $log" >&2
        tail -n 60 "$log" >&2
        return 1
    fi
}
export -f run_one
echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $parallel at a time"
printf '%s\n' "${targets[@]}" \
    | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$source_dir"
