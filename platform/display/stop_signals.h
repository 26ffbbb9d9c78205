// SIGTERM and SIGINT, by which a screen-saver daemon or a terminal ends a
// module, made something a wait can watch: each signal writes to a pipe, so
// a wait that polls the pipe's end wakes the moment one comes.
#pragma once

namespace platform::display {

// Installs the handlers (once); the descriptor to poll for reading, or -1
// when no pipe could be had (the signals are then only seen by takeStop).
int watchStopSignals();

// True once for every run of signals that came since the last call.
bool takeStop();

}  // namespace platform::display
