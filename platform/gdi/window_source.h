// Where GDI learns about windows. GDI sits below USER and never asks it
// directly: USER installs these functions when its own state is built, and a
// device context of a window draws where they say. With no source installed
// there are no windows, only contexts of the whole screen.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "platform.h"

namespace platform::gdi {

struct WindowSource {
    bool (*isWindow)(HWND);
    // The window's client area in screen coordinates.
    Rect (*clientAreaOnScreen)(HWND);
    // The part of the client area that is visible, in screen coordinates.
    void (*visibleClientRegion)(HWND, Region*);
    // Changes whenever any window's position, size, visibility or z-order
    // changes: a context takes its region again when it does.
    uint32_t (*layoutGeneration)();
};

void installWindowSource(const WindowSource& source);

// The installed source, or null.
const WindowSource* windowSource();

}  // namespace platform::gdi
