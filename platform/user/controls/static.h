// The STATIC class: text (left, centred or right, wrapped at words and
// between Japanese characters, with line feeds) and icons (STM_SETICON).
#pragma once

#include "platform.h"

namespace platform::user::controls {

LRESULT staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user::controls
