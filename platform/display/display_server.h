// Which display server a run goes to, as SDL would choose one from the
// environment: the backends that talk to a server themselves (x11_backend,
// wayland_backend) take a run only where the sdl backend would have gone to
// that same server.
#pragma once

namespace platform::display {

enum class DisplayServer { None, X, Wayland, Other };

// An explicit SDL_VIDEODRIVER first, as SDL reads it: a list whose first
// name, in any case, is tried first ("x11", "wayland", else Other). Without
// one, a Wayland compositor wherever WAYLAND_DISPLAY names one, else an X
// server wherever DISPLAY does (sdl_window.cpp's displayDrivers puts them
// in that order), else None.
DisplayServer chosenDisplayServer();

}  // namespace platform::display
