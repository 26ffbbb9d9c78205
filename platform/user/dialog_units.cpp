#include "user/dialog_units.h"

using namespace platform::user;

LONG GetDialogBaseUnits() {
    return static_cast<LONG>(MAKELONG(kDialogBaseWidth, kDialogBaseHeight));
}

// Every dialog uses the system font, so the dialog itself does not matter.
void MapDialogRect(HWND, RECT* rect) {
    if (!rect) return;
    rect->left = static_cast<int16_t>(dialogUnitsToPixelsX(rect->left));
    rect->right = static_cast<int16_t>(dialogUnitsToPixelsX(rect->right));
    rect->top = static_cast<int16_t>(dialogUnitsToPixelsY(rect->top));
    rect->bottom = static_cast<int16_t>(dialogUnitsToPixelsY(rect->bottom));
}
