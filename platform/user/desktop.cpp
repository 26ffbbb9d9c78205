// The desktop: the screen behind every top-level window. It has no window of
// its own, so an area it gets back is filled with its colour at once.
#include "gdi/dc.h"
#include "gdi/screen.h"
#include "user/paint_kit.h"
#include "user/state.h"
#include "user/system_colours.h"

namespace platform::user {

void paintDesktop(const Region& area) {
    if (area.empty()) return;
    const HDC dc = gdi::openWindowDc(HWND{}, &area);
    Painter(dc).fill(Rect{0, 0, gdi::screen().width(), gdi::screen().height()},
                     sysColour(SysColour::Background));
    gdi::closeDc(dc);
}

}  // namespace platform::user
