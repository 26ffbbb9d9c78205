/*
 * Finds glyphs in the embedded font table and measures text with them. glyphAt decides how many
 * bytes a character takes, and textWidth steps by that length.
 */
#include "gdi/font.h"

#include "core/cp932.h"
#include "gdi/font_table.h"

extern "C" const uint8_t talmir_font_start[];
extern "C" const uint8_t talmir_font_end[];

namespace platform::gdi {

namespace {

namespace ft = font_table;

const uint8_t* fullGlyph(int cell) {
    // A cell holds a 2-byte glyph number, low byte first: lead 0x82 with trail 0xA0 is cell 189 +
    // 96 = 285, read at offset 4096 + 570.
    const uint8_t* entry = talmir_font_start + ft::kCellsOffset + 2 * cell;
    const int number = entry[0] | entry[1] << 8;
    const long glyphs =
        (talmir_font_end - talmir_font_start - ft::kFullGlyphsOffset) / ft::kFullBytes;
    // The generator numbers only glyphs it wrote; the check keeps a damaged
    // table from reading past its end.
    return talmir_font_start + ft::kFullGlyphsOffset +
           static_cast<long>(number < glyphs ? number : 0) * ft::kFullBytes;
}

}  // namespace

Glyph glyphAt(const char* text, int count, int* length) {
    const auto lead = static_cast<uint8_t>(text[0]);
    // The count is tested first so that text[1] is not read past the end; a lead byte without its
    // trail byte counts as one 8-pixel character.
    if (count >= 2 && platform::isLeadByte(lead) &&
        platform::isTrailByte(static_cast<uint8_t>(text[1]))) {
        *length = 2;
        return {fullGlyph(ft::cellIndex(lead, static_cast<uint8_t>(text[1]))), ft::kFullWidth};
    }
    *length = 1;
    return {talmir_font_start + static_cast<long>(lead) * ft::kHalfBytes, ft::kHalfWidth};
}

int textWidth(const char* text, int count) {
    int width = 0;
    for (int at = 0, length = 0; at < count; at += length)
        width += glyphAt(text + at, count - at, &length).width;
    return width;
}

}  // namespace platform::gdi
