// What lines and polygons share: a colour put down through the context's
// binary raster operation, and the rule that picks a line's pixels.
#pragma once

#include <cstdint>

#include "gdi/draw.h"

namespace platform::gdi {

// A colour as the context's ROP2 puts it on a run of pixels.
struct Ink {
    Rop2 rop = Rop2::CopyPen;
    uint32_t pixel = 0;  // the colour as a pixel of the target's surface
};

Ink inkOf(const Target& t, COLORREF colour);

// Puts `ink` on the pixels of `row` (device coordinates, one row high) that
// the context may touch.
void inkRow(const Target& t, const Rect& row, const Ink& ink);

// The pixels of a line from `from` to `to`, the end itself left out, in runs
// along one row.
//
// Rasterisation rule: the line steps one pixel at a time along its longer
// axis (x when |dx| >= |dy|); at each step the other coordinate is that of
// the pixel nearest the true line, and where the line passes exactly between
// two pixels the smaller coordinate wins. The choice depends only on the
// line, not on its direction, so a line drawn back covers the same pixels
// apart from which end is left out.
template <typename Run>
void forEachLineRun(DevicePoint from, DevicePoint to, Run&& run);

// --- implementation ---

namespace detail {
inline long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
// Rounds step * delta / steps to the nearest integer, halves down.
inline int nearestHalfDown(long long step, long long delta, long long steps) {
    return static_cast<int>(-floorDiv(steps - 2 * step * delta, 2 * steps));
}
}  // namespace detail

template <typename Run>
void forEachLineRun(DevicePoint from, DevicePoint to, Run&& run) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    if (adx >= ady) {
        if (adx == 0) return;  // a line of no length draws nothing
        const int sx = dx < 0 ? -1 : 1;
        // Pixels of one row join into one run; a run going left starts at
        // its right end.
        int runStart = from.x;
        int runY = from.y;
        for (int i = 1; i <= adx; ++i) {
            const int y = from.y + detail::nearestHalfDown(i, dy, adx);
            const int x = from.x + sx * i;
            if (y == runY && i < adx) continue;
            const int runEnd = x - sx;  // the last pixel of the run, included
            run(std::min(runStart, runEnd), runY, std::max(runStart, runEnd) + 1);
            runStart = x;
            runY = y;
        }
        return;
    }
    const int sy = dy < 0 ? -1 : 1;
    for (int i = 0; i < ady; ++i) {
        const int x = from.x + detail::nearestHalfDown(i, dx, ady);
        run(x, from.y + sy * i, x + 1);
    }
}

}  // namespace platform::gdi
