// The last acts of a run, the same for every way it ends.
#pragma once

namespace platform {

// The program returned `exitCode`: writes the snapshot asked for with
// --snapshot, the trace's "exit" event, and closes the trace.
void finishRun(int exitCode);

// The run was stopped from outside the program (the backend said Stop):
// snapshot, "stopped", and the process exits with status 3, taking the
// program's global objects apart on the way as a normal exit does.
[[noreturn]] void stopRun();

}  // namespace platform
