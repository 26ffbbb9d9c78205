// MoveTo and LineTo: one-pixel lines with the selected pen, the last pixel
// left out so that lines joined end to start draw each pixel once.
#include "gdi/objects.h"
#include "gdi/raster.h"

namespace {

DWORD packed(POINT p) {
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

}  // namespace

DWORD MoveTo(HDC dc, int16_t x, int16_t y) {
    platform::gdi::DeviceContext* d = platform::gdi::findDc(dc);
    if (!d) return 0;
    const DWORD previous = packed(d->attributes.position);
    d->attributes.position = POINT{x, y};
    return previous;
}

BOOL LineTo(HDC dc, int16_t x, int16_t y) {
    using namespace platform::gdi;
    DeviceContext* d = findDc(dc);
    if (!d) return FALSE;
    const POINT from = d->attributes.position;
    d->attributes.position = POINT{x, y};
    const GdiObject* pen = findObject(d->attributes.pen, ObjectKind::Pen);
    if (!pen || pen->hollow) return TRUE;
    // The end points are mapped and the line is drawn between the device
    // points: a pen is one pixel wide however the context scales.
    const Target t = targetOf(*d);
    const Ink ink = inkOf(t, pen->colour);
    forEachLineRun(toDevice(*d, from.x, from.y), toDevice(*d, x, y),
                   [&](int left, int row, int right) {
                       inkRow(t, platform::Rect{left, row, right, row + 1}, ink);
                   });
    return TRUE;
}
