// The BUTTON class: push and default push buttons, check boxes (automatic
// or not) and group boxes.
#pragma once

#include "platform.h"

namespace platform::user::controls {

LRESULT buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// BM_GETSTATE's bits beside the check state.
constexpr LRESULT kButtonPushed = 0x0004;
constexpr LRESULT kButtonFocused = 0x0008;

}  // namespace platform::user::controls
