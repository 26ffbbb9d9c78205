// How a fuzz target reports an input that breaks what it checks: one line on
// standard error, then an abort, so that the fuzzer keeps the input as a
// crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzzing
