/*
 * Sends the code and waits while the parent handles it, or does nothing when there is no parent
 * window.
 */
#include "user/controls/notify.h"

namespace platform::user::controls {

void notifyParent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (!IsWindow(parent)) return;
    SendMessage(parent, WM_COMMAND, GetWindowWord(control, GWW_ID),
                MAKELPARAM(static_cast<WORD>(control), code));
}

}  // namespace platform::user::controls
