// FillRect: a solid rectangle in the context's coordinates, clipped to what
// the context may touch.
#include <algorithm>

#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "gdi/pixels.h"
#include "gdi/screen.h"

namespace {

using namespace platform;
using namespace platform::gdi;

void fillArea(Screen& s, const Rect& area, uint32_t pixel) {
    const int width = area.width();
    for (int y = area.top; y < area.bottom; ++y) {
        if (s.hasPalette())
            std::fill_n(s.indexRow(y) + area.left, width, static_cast<uint8_t>(pixel));
        else
            std::fill_n(s.rgbRow(y) + area.left, width, pixel);
    }
    s.markDirty(area);
}

}  // namespace

int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* d = findDc(dc);
    const GdiObject* b = findObject(brush, ObjectKind::Brush);
    if (!d || !rect || !b) return 0;
    if (b->hollow) return 1;
    Screen& s = screen();
    const Rect wanted = intersect(
        Rect{rect->left, rect->top, rect->right, rect->bottom}.offset(d->originX, d->originY),
        s.bounds());
    if (wanted.empty()) return 1;
    const uint32_t pixel =
        pixelFor(s, GetRValue(b->colour), GetGValue(b->colour), GetBValue(b->colour));
    for (const Rect& visible : d->clip.rects()) {
        const Rect area = intersect(wanted, visible);
        if (!area.empty()) fillArea(s, area, pixel);
    }
    return 1;
}
