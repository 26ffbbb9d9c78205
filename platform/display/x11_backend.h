// The X backend: the saver's full-screen window, or a screen-saver daemon's
// window in module mode, on an X server through Xlib alone, for the runs a
// daemon or a user starts (`/s`, `--window-id`, `--root`). It presents
// through x11::Presenter, waits in one poll on its connection (and the stop
// signals' pipe), and holds its window against other clients as the sdl
// backend does; nothing of SDL is started. Windowed runs and the
// configuration dialog, which want the host's input method, stay with the
// sdl backend, and so does a run whose display offers no x11::Presenter.
#pragma once

#include <optional>

#include "display/sdl.h"

namespace platform::display {

// Starts the X backend for `options` when the run is one for it: the host's
// display is an X server (chosenDisplayServer, as the sdl backend would choose),
// the saver is full screen or in a daemon's window, and the window's pixels
// can be had through x11::Presenter. Nothing when it is not (the sdl
// backend is then to be started instead, and nothing of this one is left
// on the server); a start without a backend when the run cannot start at
// all (it said why on standard error).
std::optional<SdlStart> startX11Backend(const SdlOptions& options);

}  // namespace platform::display
