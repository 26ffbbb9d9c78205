#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short fixed time on
# its seed corpus (TALMIR_FUZZ_SECONDS, default 20). A target that finds a
# fault stops the script with its report and the input that made it, saved
# as crash-* in the fuzz build's directory.
#
# To fuzz one target for longer, with a corpus that grows as it goes:
#   bash scripts/fuzz.sh                      # builds build-fuzz/
#   mkdir -p /tmp/corpus && cp fuzz/corpus/profile_fuzzer/* /tmp/corpus/
#   build-fuzz/fuzz/profile_fuzzer -max_total_time=3600 /tmp/corpus
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

talmir_install "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
FUZZ_BUILD=${TALMIR_FUZZ_BUILD:-${TALMIR_BUILD%/}-fuzz}
SECONDS_EACH=${TALMIR_FUZZ_SECONDS:-20}
# One seed for the random choices, so that a run's first inputs are the
# same on every machine; TALMIR_FUZZ_SEED=0 lets each run pick its own.
SEED=${TALMIR_FUZZ_SEED:-1}

CC=clang CXX=clang++ cmake -S "$TALMIR_ROOT" -B "$FUZZ_BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALMIR_BUILD_TESTS=OFF -DTALMIR_BUILD_BENCH=OFF \
    -DTALMIR_BUILD_FUZZ=ON >/dev/null
cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$TALMIR_ROOT/scripts/lsan.supp}
# A few targets at once; each keeps its own fresh copy of its seeds, so the
# repository's corpus only changes by hand.
run_target() {
    local name=$1 work
    work=$(mktemp -d)
    cp "$TALMIR_ROOT/fuzz/corpus/$name/"* "$work/"
    if ! (cd "$FUZZ_BUILD" && "$FUZZ_BUILD/fuzz/$name" -max_total_time="$SECONDS_EACH" -seed="$SEED" \
            -print_final_stats=0 "$work" >"$FUZZ_BUILD/$name.log" 2>&1); then
        echo "fuzz target $name found a fault:" >&2
        tail -40 "$FUZZ_BUILD/$name.log" >&2
        rm -rf "$work"
        return 1
    fi
    rm -rf "$work"
    echo "fuzz target $name: $(grep -Eo 'DONE.*' "$FUZZ_BUILD/$name.log" | tail -1)"
}

pids=()
for target in "$TALMIR_ROOT"/fuzz/corpus/*/; do
    name=$(basename "$target")
    run_target "$name" &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
