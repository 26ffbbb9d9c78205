// The saver's full-screen window on a Wayland compositor, without SDL: a
// surface of our own made full screen through xdg-shell, the screen shown on
// it through shared memory, its seat's keyboard and pointer read by us. SDL's
// Wayland driver would make the window an OpenGL one (libEGL, libGL and a
// software renderer mapped for nothing) and wake the program twice a frame.
// Windowed runs and configuration mode keep the sdl backend, with its
// frames and its input method.
#pragma once

#include "display/sdl.h"

namespace platform::display {

// For a full-screen run whose display is a Wayland compositor (by the
// environment, as the sdl backend would choose it): the backend, mapped when
// the platform's first window shows. A null backend, and nothing said, when
// the run is no such one or the compositor lacks what the window needs; the
// sdl backend is then tried as before.
SdlStart startWaylandSaver(const SdlOptions& options);

}  // namespace platform::display
