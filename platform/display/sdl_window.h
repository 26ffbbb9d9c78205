// The sdl backend's host window and what it is made from: the display
// server the environment names, the desktop's scale, the area the saver
// covers.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "display/sdl.h"

namespace platform::display {

// True when SDL runs on a Wayland compositor.
bool isWayland();

// The host's display servers that the environment names, as SDL's list of
// video drivers; empty when it names none.
std::string displayDrivers();

// The display session the saver shows on, one for each X display (whatever
// its screen) or Wayland socket.
std::string displaySession();

// Host pixels a platform pixel takes: `given`, else the desktop's own scale,
// else by the display's rows (`hostRows`).
int chooseScale(std::optional<int> given, int hostRows);

// The rows of the first display, 0 when unknown.
int desktopRows();

// The area the full-screen window covers: every monitor, on X. A Wayland
// compositor places a full-screen window on one output itself.
SDL_Rect coveredArea();

// A new hidden window for `options` at `scale`, and the size of the screen
// it shows; null when none can be made.
SDL_Window* openWindow(const SdlOptions& options, int scale, int* width, int* height);

}  // namespace platform::display
