#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (stopping at the first fault, no recovery) and runs the whole test suite
# on that build. Leaks are reported too, except those inside the system
# libraries listed in scripts/lsan.supp, and reports that scripts/asan.supp
# explains.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Beside the plain build, never in it: the two configure the tree differently.
SANITIZE_BUILD=${TALMIR_SANITIZE_BUILD:-${TALMIR_BUILD%/}-sanitize}
cmake -S "$TALMIR_ROOT" -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALMIR_SANITIZE=ON -DTALMIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$SANITIZE_BUILD" -j"$(nproc)"

# Whole stacks for every allocation (slower), so that a leak suppression can
# name where in a system library the leak happens; SDL has no frame pointers.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0:suppressions=$TALMIR_ROOT/scripts/asan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TALMIR_SOAK_MINUTES=10  # the hour-long soak, many times slower here
export LSAN_OPTIONS=suppressions=$TALMIR_ROOT/scripts/lsan.supp:print_suppressions=0
cd "$SANITIZE_BUILD"
# The web tests compare another build with this one's program; the plain
# suite runs them.
ctest --output-on-failure -j"$(nproc)" --timeout 900 -LE web
