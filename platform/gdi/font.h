// The built-in System font, the only font there is: every code page 932
// character in a 16-pixel-high cell, 8 pixels wide for a single-byte and 16
// for a double-byte character. Its glyphs come from a table generated at
// build time (gdi/font_table.h) and embedded in the program.
#pragma once

#include <cstdint>

namespace platform::gdi {

constexpr int kFontHeight = 16;
// The average character width and the height that dialog base units come
// from.
constexpr int kFontAverageWidth = 8;

struct Glyph {
    const uint8_t* rows;  // kFontHeight rows of width / 8 bytes, top bit leftmost
    int width;            // 8 or 16
};

// The character at `text` (`count` > 0 bytes left): its glyph, and in
// *length its bytes: 2 for a lead byte followed by a trail byte, else 1. A
// character without a glyph shows a box.
Glyph glyphAt(const char* text, int count, int* length);

// The width of `count` bytes of text in pixels.
int textWidth(const char* text, int count);

}  // namespace platform::gdi
