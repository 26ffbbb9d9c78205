// FillRect: a solid rectangle in the context's logical coordinates, clipped
// to what the context may touch.
#include "gdi/draw.h"
#include "gdi/objects.h"

int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    using namespace platform::gdi;
    DeviceContext* d = findDc(dc);
    const GdiObject* b = findObject(brush, ObjectKind::Brush);
    if (!d || !rect || !b) return 0;
    if (b->hollow) return 1;
    const Target t = targetOf(*d);
    const uint32_t pixel = pixelFor(t.surface, b->colour);
    forEachVisiblePiece(t, toDevice(*d, *rect),
                        [&](const platform::Rect& piece) { fillArea(t, piece, pixel); });
    return 1;
}
