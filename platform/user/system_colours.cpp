// GetSysColor, from the one table of the default colour scheme that the
// platform draws from.
#include "user/system_colours.h"

COLORREF GetSysColor(int16_t index) {
    using platform::user::SysColour;
    if (index < COLOR_SCROLLBAR || index > COLOR_BTNHIGHLIGHT) return RGB(0, 0, 0);
    return platform::user::sysColour(static_cast<SysColour>(index));
}
