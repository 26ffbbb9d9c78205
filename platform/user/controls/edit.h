// The EDIT class, single line: a caret that blinks while the field has the
// focus, the keys and clicks that move it, a byte limit, password fields
// shown as one `*` a character, and the EN_ notifications to the parent.
#pragma once

#include "platform.h"

namespace platform::user::controls {

LRESULT editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The caret's blink timer on the field itself, and its half period.
constexpr UINT kCaretTimer = 0xCA;
constexpr UINT kCaretBlinkMs = 530;

}  // namespace platform::user::controls
