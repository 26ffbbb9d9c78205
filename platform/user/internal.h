// What USER offers the platform's other parts (GDI, the backends, start-up).
#pragma once

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "display/backend.h"
#include "platform.h"

namespace platform::user {

// Input from the backend, queued for the program in arrival order.
void queueInput(const display::InputEvent& event);

// Whether Shift is held, as of the last key or button input taken from the
// queue (the dialog keyboard's Shift+Tab).
bool shiftKeyDown();

// The cursor position in screen coordinates, as the platform holds it.
POINT cursorPosition();

// A window's client area in screen coordinates, and the part of it that is
// visible: the client area less every window above it in the z-order and
// less the area outside its parent's client area. Empty for hidden windows.
bool isWindow(HWND window);
Rect clientAreaOnScreen(HWND window);
Region visibleClientRegion(HWND window);
// The same into a region the caller keeps (no allocation once it has grown).
void visibleClientRegion(HWND window, Region* into);
// Changes whenever any window's position, size, visibility or z-order changes.
uint32_t windowLayoutGeneration();

// Puts USER back to its starting state: no windows, classes, timers, hooks,
// queued messages, focus or capture (tests).
void reset();

}  // namespace platform::user
