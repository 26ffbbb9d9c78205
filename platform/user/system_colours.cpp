// GetSysColor, from the one table of the default colour scheme that the
// controls draw from.
#include "user/controls/system_colours.h"

COLORREF GetSysColor(int16_t index) {
    using platform::user::controls::SysColour;
    if (index < COLOR_SCROLLBAR || index > COLOR_BTNHIGHLIGHT) return RGB(0, 0, 0);
    return platform::user::controls::sysColour(static_cast<SysColour>(index));
}
