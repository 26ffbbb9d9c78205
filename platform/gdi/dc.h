// Device contexts as USER and GDI's own callers hand them out.
#pragma once

#include "core/geometry.h"
#include "platform.h"

namespace platform::gdi {

class Surface;

// A device context that draws into `window`'s client area (client
// coordinates, origin at its top-left), clipped to the window's visible
// region as the window source reports it (gdi/window_source.h) and, when
// `clip` is given, also to `clip` (screen coordinates). A null window gives
// the whole screen. The visible region is taken again whenever the window
// layout changes. A null handle for a window that does not exist.
HDC openWindowDc(HWND window, const Region* clip);

// A device context that draws into a memory surface, which must stay until
// the context is closed: the same operations as on the screen, clipped to
// the surface.
HDC openSurfaceDc(Surface& surface);

void closeDc(HDC dc);

// Closes every context of a window that is being destroyed.
void closeDcsOfWindow(HWND window);

}  // namespace platform::gdi
