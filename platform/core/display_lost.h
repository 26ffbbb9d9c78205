// The display the program shows on went away under it: the X server or the
// Wayland compositor ended, or the X server cut the program's connection
// (another client killed it). Thrown from wherever the backend finds that
// out, however deeply the message loops are nested, and caught by start-up,
// which ends the run with kDisplayLostStatus. Not a std::exception, so that
// no handler for ordinary failures takes it.
#pragma once

#include <string>

namespace platform {

struct DisplayLost {
    std::string why;  // one line for standard error
};

// The exit status of a run whose display went away.
constexpr int kDisplayLostStatus = 5;

}  // namespace platform
