// How the sdl backend's host window gets the screen's pixels: one of three
// ways, chosen once when the window is made (see sdl_present.h).
//   X server:   a shared-memory image the server puts (and enlarges) itself
//               (x11_present.h, behind sdl_x11.h)
//   Wayland:    shared-memory buffers handed to the compositor (sdl_wayland.h)
//   otherwise:  SDL's window surface (sdl_surface.h)
// The backend decides when to present and what: the screen's dirty areas,
// or everything when the window may hold anything.
#pragma once

#include <vector>

#include "core/geometry.h"

namespace platform::gdi {
class Screen;
}

namespace platform::display {

class Presenter {
public:
    // Changes: only the areas are shown. Everything: the window may hold
    // anything (new, exposed, resized): all of it is shown, black beyond the
    // (enlarged) screen.
    enum class Extent { Changes, Everything };
    // Shown: the window has what was asked for. NotYet: nothing could reach
    // the window yet (it is not shown, or its pixels cannot be had now): it
    // is to be shown whole the next time.
    enum class Outcome { Shown, NotYet };

    virtual ~Presenter() = default;

    // Shows `areas` of the screen (clipped to it, or to the window).
    virtual Outcome present(gdi::Screen& screen, const std::vector<Rect>& areas, Extent extent) = 0;
    // The host window was shown for the first time.
    virtual void windowShown() {}
};

}  // namespace platform::display
