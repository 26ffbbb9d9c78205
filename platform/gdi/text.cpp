// Text in the built-in font: a context's text colour, background colour and
// mode, TextOut and GetTextExtent. Every character is one glyph cell drawn
// row by row through the glyph span; in OPAQUE mode the whole cell takes the
// background colour first, in TRANSPARENT mode only the ink is drawn.
//
// Only MM_TEXT is in use, so extents are given in pixels; the text's
// position goes through the context's transform like any other drawing.
#include "gdi/text.h"

#include <cstdint>
#include <string>

#include "gdi/draw.h"
#include "gdi/font.h"

namespace platform::gdi {

namespace {

// Underlines sit on the row of the font's underscore, just below the base
// line.
constexpr int kUnderlineRow = 14;

int byteCount(const char* text, int count) {
    return count < 0 ? static_cast<int>(std::char_traits<char>::length(text)) : count;
}

// The device area a drawing may touch: all of it, or the logical `clip`.
Rect limitOf(const DeviceContext& d, const RECT* clip) {
    if (!clip) return Rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    return toDevice(d, *clip);
}

void drawGlyph(const Target& t, const Glyph& glyph, int left, int top, const Rect& limit,
               const GlyphColours& colours) {
    const Rect cell = intersect(Rect{left, top, left + glyph.width, top + kFontHeight}, limit);
    forEachVisiblePiece(t, cell, [&](const Rect& piece) {
        glyphArea(t, piece, left, top, glyph.rows, glyph.width / 8, colours);
    });
}

}  // namespace

void drawText(HDC dc, int x, int y, const char* text, int count, const RECT* clip) {
    DeviceContext* d = findDc(dc);
    if (!d || !text) return;
    count = byteCount(text, count);
    const Target t = targetOf(*d);
    const GlyphColours colours = glyphColoursOf(t);
    const Rect limit = limitOf(*d, clip);
    DevicePoint at = toDevice(*d, x, y);
    for (int i = 0, length = 0; i < count; i += length) {
        const Glyph glyph = glyphAt(text + i, count - i, &length);
        drawGlyph(t, glyph, at.x, at.y, limit, colours);
        at.x += glyph.width;
    }
}

void drawUnderline(HDC dc, int x, int right, int y, const RECT* clip) {
    DeviceContext* d = findDc(dc);
    if (!d || right <= x) return;
    const Target t = targetOf(*d);
    const uint32_t pixel = pixelFor(t.surface, d->attributes.textColour);
    const RECT line{static_cast<int16_t>(x), static_cast<int16_t>(y + kUnderlineRow),
                    static_cast<int16_t>(right), static_cast<int16_t>(y + kUnderlineRow + 1)};
    const Rect area = intersect(toDevice(*d, line), limitOf(*d, clip));
    forEachVisiblePiece(t, area, [&](const Rect& piece) { fillArea(t, piece, pixel); });
}

}  // namespace platform::gdi

namespace gdi = platform::gdi;

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    gdi::DeviceContext* d = gdi::findDc(dc);
    if (!d) return 0;
    const COLORREF previous = d->attributes.textColour;
    d->attributes.textColour = colour;
    return previous;
}

COLORREF GetTextColor(HDC dc) {
    const gdi::DeviceContext* d = gdi::findDc(dc);
    return d ? d->attributes.textColour : 0;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    gdi::DeviceContext* d = gdi::findDc(dc);
    if (!d) return 0;
    const COLORREF previous = d->attributes.backgroundColour;
    d->attributes.backgroundColour = colour;
    return previous;
}

COLORREF GetBkColor(HDC dc) {
    const gdi::DeviceContext* d = gdi::findDc(dc);
    return d ? d->attributes.backgroundColour : 0;
}

int16_t SetBkMode(HDC dc, int16_t mode) {
    gdi::DeviceContext* d = gdi::findDc(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int16_t previous = d->attributes.backgroundMode;
    d->attributes.backgroundMode = mode;
    return previous;
}

int16_t GetBkMode(HDC dc) {
    const gdi::DeviceContext* d = gdi::findDc(dc);
    return d ? d->attributes.backgroundMode : 0;
}

BOOL TextOut(HDC dc, int16_t x, int16_t y, LPCSTR text, int16_t count) {
    if (!gdi::findDc(dc) || !text) return FALSE;
    gdi::drawText(dc, x, y, text, count, nullptr);
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int16_t count) {
    if (!gdi::findDc(dc) || !text) return 0;
    const int width = gdi::textWidth(text, gdi::byteCount(text, count));
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(gdi::kFontHeight));
}
