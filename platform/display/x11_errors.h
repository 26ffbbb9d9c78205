// What X errors and a lost connection to the X server do to the program.
// Xlib's own handlers print several lines and end the process. Here an error
// on a request (about a window that another client unmapped or destroyed
// under the program, for one) is noted and the program goes on; a lost
// connection ends the run as DisplayLost, unwound to start-up, which writes
// what the run was asked to write.
#pragma once

namespace platform::display::x11 {

// Installs both handlers for the whole process (again: nothing changes).
// Code that sets a handler of its own for a while puts these back after.
void trapErrors();

// True when an X error has named `resource` since this was last asked about
// it (the last few resources named are kept).
bool takeErrorOn(unsigned long resource);

// True once a connection of the process to the X server was lost: nothing
// may be asked of that server any more.
bool connectionLost();

}  // namespace platform::display::x11
