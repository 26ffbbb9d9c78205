// Device contexts as USER hands them out.
#pragma once

#include "core/geometry.h"
#include "platform.h"

namespace platform::gdi {

// A device context that draws into `window`'s client area (client
// coordinates, origin at its top-left), clipped to the window's visible
// region (platform::user::visibleClientRegion) and, when `clip` is given, also
// to `clip` (screen coordinates). A null window gives the whole screen.
// The visible region is taken again whenever the window layout changes.
HDC openWindowDc(HWND window, const Region* clip);
void closeDc(HDC dc);

// Closes every context of a window that is being destroyed.
void closeDcsOfWindow(HWND window);

}  // namespace platform::gdi
