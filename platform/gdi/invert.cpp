// InvertRect: every pixel of the rectangle becomes its complementary colour
// (the complement of its index on the palette device, of its RGB value on
// the true-colour one), so inverting twice gives back the very same pixels.
#include "gdi/draw.h"

void InvertRect(HDC dc, const RECT* rect) {
    using namespace platform::gdi;
    DeviceContext* d = findDc(dc);
    if (!d || !rect) return;
    const Target t = targetOf(*d);
    forEachVisiblePiece(t, toDevice(*d, *rect),
                        [&](const platform::Rect& piece) { invertArea(t, piece); });
}
