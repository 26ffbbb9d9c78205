#include "gdi/spans.h"

#include <algorithm>
#include <cstring>

#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

bool bitSet(const uint8_t* bits, int bit) {
    // Bit 10, for example, is in byte 1 under mask 0x80 >> 2 = 0x20.
    return (bits[bit >> 3] & (0x80 >> (bit & 7))) != 0;
}

template <typename Pixel>
void glyphInto(Pixel* row, int count, const uint8_t* bits, int firstBit,
               const GlyphColours& colours) {
    const auto foreground = static_cast<Pixel>(colours.foreground);
    const auto background = static_cast<Pixel>(colours.background);
    for (int i = 0; i < count; ++i) {
        if (bitSet(bits, firstBit + i))
            row[i] = foreground;
        else if (colours.opaque)
            row[i] = background;
    }
}

// Index8: pixels are indices into the surface's colours. The inverse of an
// index is its complement, since the table keeps complementary colours at
// opposite ends (black 0 and white 255, and so on through the static
// colours).
namespace index8 {

void fill(Surface& s, int y, int x, int count, uint32_t pixel) {
    std::memset(s.indexRow(y) + x, static_cast<uint8_t>(pixel), static_cast<size_t>(count));
}

void invert(Surface& s, int y, int x, int count) {
    uint8_t* row = s.indexRow(y) + x;
    // The ~ works on a promoted int, so the cast keeps the low eight bits: 249 (red) becomes 6
    // (dark cyan).
    for (int i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(~row[i]);
}

// Most pictures on a palette screen are in its own colours (the identity):
// their rows are plain copies, the test made once for the area.
void copyArea(Surface& s, const Rect& area, const uint8_t* src, ptrdiff_t srcStep,
              const Translation& t) {
    const auto count = static_cast<size_t>(area.width());
    const auto rowStep = static_cast<ptrdiff_t>(s.width());
    uint8_t* row = s.indexRow(area.top) + area.left;
    if (t.identity) {
        for (int y = area.top; y < area.bottom; ++y, row += rowStep, src += srcStep)
            std::memcpy(row, src, count);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y, row += rowStep, src += srcStep)
        for (size_t i = 0; i < count; ++i) row[i] = t.toIndex[src[i]];
}

void copy(Surface& s, int y, int x, int count, const uint8_t* src, const Translation& t) {
    copyArea(s, Rect{x, y, x + count, y + 1}, src, 0, t);
}

void glyph(Surface& s, int y, int x, int count, const uint8_t* bits, int firstBit,
           const GlyphColours& colours) {
    glyphInto(s.indexRow(y) + x, count, bits, firstBit, colours);
}

}  // namespace index8

// Rgb32: pixels are 0x00RRGGBB.
namespace rgb32 {

void fill(Surface& s, int y, int x, int count, uint32_t pixel) {
    std::fill_n(s.rgbRow(y) + x, count, pixel);
}

void invert(Surface& s, int y, int x, int count) {
    uint32_t* row = s.rgbRow(y) + x;
    // The mask leaves the top byte at zero, and a second inversion restores the pixel.
    for (int i = 0; i < count; ++i) row[i] ^= 0x00FFFFFF;
}

void copy(Surface& s, int y, int x, int count, const uint8_t* src, const Translation& t) {
    t.toRgb.translate(src, s.rgbRow(y) + x, count);
}

void glyph(Surface& s, int y, int x, int count, const uint8_t* bits, int firstBit,
           const GlyphColours& colours) {
    glyphInto(s.rgbRow(y) + x, count, bits, firstBit, colours);
}

// Pixels another process reads next: source pixels are translated around
// this process's cache, as the palette screen's are when they are shown.
// A picture's rows come one after another at the same place: the ends of
// the row two below, which take ordinary stores, are asked for now.
void copyForHost(Surface& s, int y, int x, int count, const uint8_t* src, const Translation& t) {
    constexpr int kRowsAhead = 2;
    if (y + kRowsAhead < s.height()) RgbLookup::prepareHostRow(s.rgbRow(y + kRowsAhead) + x, count);
    t.toRgb.translateForHost(src, s.rgbRow(y) + x, count);
}

}  // namespace rgb32

// A format's row copy over an area, the row rule called directly: a picture
// presented in pieces of a hundred rows and more pays no call through the
// rules and no placement sum for each row.
template <auto copyRow>
void copyRowsOf(Surface& s, const Rect& area, const uint8_t* src, ptrdiff_t srcStep,
                const Translation& t) {
    const int count = area.width();
    for (int y = area.top; y < area.bottom; ++y, src += srcStep)
        copyRow(s, y, area.left, count, src, t);
}

constexpr SpanRules kIndex8{&index8::fill, &index8::invert, &index8::copy, &index8::copyArea,
                            &index8::glyph};
constexpr SpanRules kRgb32{&rgb32::fill, &rgb32::invert, &rgb32::copy, &copyRowsOf<rgb32::copy>,
                           &rgb32::glyph};
constexpr SpanRules kRgb32Shared{&rgb32::fill, &rgb32::invert, &rgb32::copyForHost,
                                 &copyRowsOf<rgb32::copyForHost>, &rgb32::glyph};

}  // namespace

const SpanRules& spanRulesFor(const Surface& surface) {
    if (surface.format() == PixelFormat::Index8) return kIndex8;
    return surface.pixelsShared() ? kRgb32Shared : kRgb32;
}

uint32_t pixelFor(const Surface& s, COLORREF colour) {
    const BYTE red = GetRValue(colour);
    const BYTE green = GetGValue(colour);
    const BYTE blue = GetBValue(colour);
    if (s.hasPalette())
        return static_cast<uint32_t>(nearestEntry(s.colours()->entries, 256, red, green, blue));
    // COLORREF keeps red in the low byte, so the order flips: 0x000080FF gives 0xFF8000.
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

}  // namespace platform::gdi
