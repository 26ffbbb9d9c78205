/*
 * Puts a colour on single rows of pixels under the context's raster operation. inkOf() pairs the
 * operation with the colour's pixel value once, and inkRow() then applies that pair to each
 * visible piece, through the span routines where a fill or inversion will do and through mixRun()
 * where the old pixel matters.
 */
#include "gdi/raster.h"

namespace platform::gdi {

namespace {

// The mixes that are neither a plain fill nor a plain inversion work on the
// pixel values themselves: on the palette device those are indices, whose
// complement is the complementary colour (see gdi/spans.cpp).
uint32_t valueMask(const Surface& s) {
    return s.hasPalette() ? 0xFFu : 0x00FFFFFFu;
}

// The result is cut to the pixel's size: one byte for an index, 24 bits for a colour, so the top
// byte stays 0.
template <typename Mix>
void mixRun(Surface& s, int y, int x, int count, Mix mix) {
    if (s.hasPalette()) {
        uint8_t* row = s.indexRow(y) + x;
        for (int i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(mix(row[i]));
    } else {
        uint32_t* row = s.rgbRow(y) + x;
        for (int i = 0; i < count; ++i) row[i] = mix(row[i]) & 0x00FFFFFFu;
    }
}

}  // namespace

Ink inkOf(const Target& t, COLORREF colour) {
    return Ink{t.dc.attributes.rop2, pixelFor(t.surface, colour)};
}

void inkRow(const Target& t, const Rect& row, const Ink& ink) {
    forEachVisiblePiece(t, row, [&](const Rect& piece) {
        // Only the top row of a piece is touched, which is why the rectangle must be one row high.
        const int y = piece.top;
        const int x = piece.left;
        const int count = piece.width();
        const uint32_t mask = valueMask(t.surface);
        switch (ink.rop) {
            case Rop2::CopyPen:
                t.spans.fill(t.surface, y, x, count, ink.pixel);
                break;
            case Rop2::Not:
                t.spans.invert(t.surface, y, x, count);
                break;
            case Rop2::Black:
                t.spans.fill(t.surface, y, x, count, pixelFor(t.surface, RGB(0, 0, 0)));
                break;
            case Rop2::White:
                t.spans.fill(t.surface, y, x, count, pixelFor(t.surface, RGB(255, 255, 255)));
                break;
            case Rop2::NotCopyPen:
                // The complement sets the unused high bits too, so they are masked off: index 7
                // becomes 0xF8, not 0xFFFFFFF8.
                t.spans.fill(t.surface, y, x, count, ~ink.pixel & mask);
                break;
            case Rop2::XorPen:
                mixRun(t.surface, y, x, count, [&](uint32_t v) { return v ^ ink.pixel; });
                break;
            case Rop2::Nop:
                break;
        }
    });
}

}  // namespace platform::gdi
