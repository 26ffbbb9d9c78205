// The D-Bus session bus that SDL (through libdbus) may reach: the one the
// environment names, or the user's own bus in the runtime directory, and
// never one started for the program.
#pragma once

namespace platform::display {

// Before SDL starts: with no bus named and none in XDG_RUNTIME_DIR, names an
// address that no bus has, because libdbus would otherwise launch a session
// bus of its own (with a helper window on the X display) that outlives the
// program.
void startNoSessionBus();

}  // namespace platform::display
