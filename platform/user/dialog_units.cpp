#include "user/dialog_units.h"

using namespace platform::user;

LONG GetDialogBaseUnits() {
    return static_cast<LONG>(MAKELONG(kDialogBaseWidth, kDialogBaseHeight));
}

// Every dialog uses the system font, so the dialog itself does not matter.
void MapDialogRect(HWND, RECT* rect) {
    if (!rect) return;
    rect->left = toCoordinate(dialogUnitsToPixelsX(rect->left));
    rect->right = toCoordinate(dialogUnitsToPixelsX(rect->right));
    rect->top = toCoordinate(dialogUnitsToPixelsY(rect->top));
    rect->bottom = toCoordinate(dialogUnitsToPixelsY(rect->bottom));
}
