// Hands GDI what it needs to know of windows: the device context of a window
// draws into its client area, clipped to its visible region. GDI sits below
// USER and asks through these functions only.
#include "gdi/window_source.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

void visibleRegionInto(HWND window, Region* into) {
    visibleClientRegion(window, into);
}

}  // namespace

void linkGdi() {
    gdi::installWindowSource(gdi::WindowSource{
        &isWindow,
        &clientAreaOnScreen,
        &visibleRegionInto,
        &windowLayoutGeneration,
    });
}

}  // namespace platform::user
