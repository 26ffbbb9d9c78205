/*
 * Maps logical coordinates to device ones and runs the span loops over single rectangles. A
 * drawing call takes its Target from targetOf, maps its area with toDevice and passes it to
 * forEachVisiblePiece, which hands the clipped pieces to loops such as fillArea and invertArea.
 * These neither clip nor mark the surface changed; forEachVisiblePiece does both.
 */
#include "gdi/draw.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "gdi/screen.h"

namespace platform::gdi {

namespace {

// value * numerator / denominator, rounded half away from zero; a zero
// denominator scales by 1.
int scale(long long value, int numerator, int denominator) {
    if (denominator == 0) return static_cast<int>(value);
    const long long product = value * numerator;
    const long long half = (denominator < 0 ? -denominator : denominator) / 2;
    // The division truncates, so half the divisor first moves the product away from zero: 5 * 3 /
    // 2 becomes (15 + 1) / 2 = 8, and -5 * 3 / 2 becomes (-15 - 1) / 2 = -8.
    const long long rounded = (product < 0) == (denominator < 0) ? product + half : product - half;
    return static_cast<int>(rounded / denominator);
}

bool usesExtents(const DcAttributes& a) {
    return a.mapMode == MapMode::Isotropic || a.mapMode == MapMode::Anisotropic;
}

bool flips(int windowExtent, int viewportExtent) {
    return (windowExtent < 0) != (viewportExtent < 0);
}

}  // namespace

DevicePoint toDevice(const DeviceContext& d, int x, int y) {
    const DcAttributes& a = d.attributes;
    long long dx = static_cast<long long>(x) - a.windowOrigin.x;
    long long dy = static_cast<long long>(y) - a.windowOrigin.y;
    if (usesExtents(a)) {
        dx = scale(dx, a.viewportExtent.cx, a.windowExtent.cx);
        dy = scale(dy, a.viewportExtent.cy, a.windowExtent.cy);
    }
    return {static_cast<int>(dx + a.viewportOrigin.x + d.originX),
            static_cast<int>(dy + a.viewportOrigin.y + d.originY)};
}

Rect toDevice(const DeviceContext& d, const RECT& logical) {
    const DevicePoint topLeft = toDevice(d, logical.left, logical.top);
    const DevicePoint bottomRight = toDevice(d, logical.right, logical.bottom);
    Rect r{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    const DcAttributes& a = d.attributes;
    if (usesExtents(a)) {
        // The extents' signs decide, not the order of the edges: with extents 1 and -1 and origins
        // at 0, 10 to 20 maps to -10 to -20 and is swapped, while an empty 20 to 10 ends as -10 to
        // -20 and stays empty.
        if (flips(a.windowExtent.cx, a.viewportExtent.cx)) std::swap(r.left, r.right);
        if (flips(a.windowExtent.cy, a.viewportExtent.cy)) std::swap(r.top, r.bottom);
    }
    return r;
}

Surface& surfaceOf(const DeviceContext& d) {
    if (d.surface) return *d.surface;
    return screen();
}

Target targetOf(DeviceContext& d) {
    Surface& s = surfaceOf(d);
    return Target{d, s, spanRulesFor(s)};
}

void fillArea(const Target& t, const Rect& piece, uint32_t pixel) {
    const int count = piece.width();
    for (int y = piece.top; y < piece.bottom; ++y)
        t.spans.fill(t.surface, y, piece.left, count, pixel);
}

void invertArea(const Target& t, const Rect& piece) {
    const int count = piece.width();
    for (int y = piece.top; y < piece.bottom; ++y) t.spans.invert(t.surface, y, piece.left, count);
}

void glyphArea(const Target& t, const Rect& piece, int x, int y, const uint8_t* rows, int rowBytes,
               const GlyphColours& colours) {
    const int count = piece.width();
    // A piece cut on the left starts inside the glyph's rows: a cell at x = 100 clipped to begin
    // at 103 starts with bit 3.
    const int firstBit = piece.left - x;
    for (int row = piece.top; row < piece.bottom; ++row) {
        const uint8_t* bits = rows + static_cast<ptrdiff_t>(row - y) * rowBytes;
        t.spans.glyph(t.surface, row, piece.left, count, bits, firstBit, colours);
    }
}

GlyphColours glyphColoursOf(const Target& t) {
    const DcAttributes& a = t.dc.attributes;
    return GlyphColours{pixelFor(t.surface, a.textColour), pixelFor(t.surface, a.backgroundColour),
                        a.backgroundMode == OPAQUE};
}

}  // namespace platform::gdi
