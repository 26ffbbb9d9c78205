// The spin-arrow control "cpArrow": an up arrow above a down arrow that
// steps a number in a configuration dialog through WM_VSCROLL messages to
// the control's parent, the way a vertical scroll bar's arrows do. The
// program's own dialogs place none; the class is there for dialogs that
// want it.
#pragma once

#include "platform.h"

// The range of a number that a dialog steps with the control.
struct SpinRange {
    int16_t lineUpStep;          // added for SB_LINEUP
    int16_t lineDownStep;        // added for SB_LINEDOWN (negative to go down)
    int16_t pageUpStep;          // added for SB_PAGEUP
    int16_t pageDownStep;        // added for SB_PAGEDOWN
    int16_t maxValue;            // upper bound; also what SB_TOP sets
    int16_t minValue;            // lower bound; also what SB_BOTTOM sets
    int16_t thumbPositionValue;  // what SB_THUMBPOSITION sets
    int16_t thumbTrackValue;     // what SB_THUMBTRACK sets
    BYTE status;                 // set by ApplySpinCode: 0 in range, 2 clamped to max, 4 to min
};

// A half of a control; the values are those of the scroll codes it sends
// (SB_LINEUP 0, SB_LINEDOWN 1).
enum class SpinHalf : int16_t { Upper = 0, Lower = 1, None = -1 };

// Registers the class "cpArrow" for `instance`; RegisterClass's result.
ATOM RegisterSpinControlClass(HINSTANCE instance);

LRESULT ARROWCONTROLPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the control's width odd by widening it one pixel: 1 when it was odd
// already (nothing moves), 0 when it was widened.
WORD WidenToOddWidth(HWND control);

// The value that a scroll code makes of `value` within `range`; sets
// range->status.
int16_t ApplySpinCode(WPARAM code, int16_t value, SpinRange* range);

// The half of the pressed control under the cursor of the message being
// handled.
SpinHalf SpinHalfUnderCursor();

// Inverts a half of the control on the screen; flipping it again restores it.
void FlipSpinHalf(HWND control, SpinHalf half);

// The auto-repeat timer's procedure.
void SpinAutoRepeatProc(HWND control, UINT message, UINT timerId, DWORD time);
