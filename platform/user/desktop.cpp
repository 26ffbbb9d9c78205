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
    const RECT whole{0, 0, static_cast<int16_t>(gdi::screen().width()),
                     static_cast<int16_t>(gdi::screen().height())};
    fillBox(dc, whole, sysColour(SysColour::Background));
    gdi::closeDc(dc);
}

}  // namespace platform::user
