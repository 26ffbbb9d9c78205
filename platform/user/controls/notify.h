// Notifications to a control's parent, packed the 16-bit way: WM_COMMAND
// with the control's id in wParam, its handle in LOWORD(lParam) and the
// code in HIWORD(lParam).
#pragma once

#include "platform.h"

namespace platform::user::controls {

void notifyParent(HWND control, WORD code);

}  // namespace platform::user::controls
