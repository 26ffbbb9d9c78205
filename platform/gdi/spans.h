// The span operations that every drawing call ends in: a run of pixels of
// one row, already clipped, is filled, inverted, copied from 8-bit source
// pixels or drawn from a row of glyph bits. The rule for the surface's pixel
// format is chosen once per drawing call (spanRulesFor), so the loops over
// a span test neither bounds nor format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/surface.h"
#include "gdi/translation.h"

namespace platform::gdi {

// The colours of a glyph: set bits take `foreground`; clear bits take
// `background` when `opaque`, and are left alone when not.
struct GlyphColours {
    uint32_t foreground = 0;
    uint32_t background = 0;
    bool opaque = false;
};

// Each rule writes pixels x to x + count - 1 of row y, all inside the
// surface; count is at least 1.
struct SpanRules {
    // Sets every pixel to `pixel` (a value of the surface's format).
    void (*fill)(Surface& surface, int y, int x, int count, uint32_t pixel);
    // Turns every pixel into its inverse: the complementary colour.
    void (*invert)(Surface& surface, int y, int x, int count);
    // Pixel x + i becomes source value src[i] through `translation`.
    void (*copy)(Surface& surface, int y, int x, int count, const uint8_t* src,
                 const Translation& translation);
    // The copy over every row of `area` (inside the surface, not empty): the
    // area's top row from `src`, each row below from `srcStep` bytes on
    // (negative for a picture stored bottom-up).
    void (*copyArea)(Surface& surface, const Rect& area, const uint8_t* src, ptrdiff_t srcStep,
                     const Translation& translation);
    // Pixel x + i shows bit firstBit + i of `bits`, most significant bit
    // of each byte first.
    void (*glyph)(Surface& surface, int y, int x, int count, const uint8_t* bits, int firstBit,
                  const GlyphColours& colours);
};

const SpanRules& spanRulesFor(const Surface& surface);

// The surface's pixel for an RGB colour: on an Index8 surface the index of
// the nearest colour its table holds now, on an Rgb32 surface 0xRRGGBB.
uint32_t pixelFor(const Surface& surface, COLORREF colour);

}  // namespace platform::gdi
