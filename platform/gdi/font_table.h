// The layout of the built-in font's glyph table, shared by the generator that
// writes it at build time (tools/make_font.cpp) and the code that reads it
// (gdi/font.cpp). Depends on nothing but <cstdint>, so that the generator can
// include it.
//
// The table, all of it little-endian:
//   1. kHalfGlyphs half-width glyphs of kHalfBytes bytes, one per byte value;
//   2. kCellCount 16-bit glyph numbers, one per (lead, trail) pair, in the
//      order of cellIndex();
//   3. the full-width glyphs of kFullBytes bytes each; glyph 0 is the box
//      drawn for a double-byte character without a glyph.
// A glyph is its rows from the top; in each row the leftmost pixel is the top
// bit of the first byte and a set bit is ink.
#pragma once

#include <cstdint>

namespace platform::gdi::font_table {

constexpr int kHeight = 16;
constexpr int kHalfWidth = 8;
constexpr int kFullWidth = 16;
constexpr int kHalfBytes = kHeight * kHalfWidth / 8;
constexpr int kFullBytes = kHeight * kFullWidth / 8;
constexpr int kHalfGlyphs = 256;

// Lead bytes 0x81-0x9F and 0xE0-0xFC; trail bytes within 0x40-0xFC (0x7F,
// which is no trail byte, gets a cell like the others and holds the box).
constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFC;
constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;
constexpr int kCellCount = kLeadCount * kTrailCount;

constexpr long kCellsOffset = static_cast<long>(kHalfGlyphs) * kHalfBytes;
constexpr long kFullGlyphsOffset = kCellsOffset + 2L * kCellCount;

// The cell of a double-byte character, or -1 when the pair is outside the
// table.
constexpr int cellIndex(uint8_t lead, uint8_t trail) {
    int row = -1;
    if (lead >= 0x81 && lead <= 0x9F) row = lead - 0x81;
    if (lead >= 0xE0 && lead <= 0xFC) row = (0x9F - 0x81 + 1) + lead - 0xE0;
    if (row < 0 || trail < kTrailFirst || trail > kTrailLast) return -1;
    return row * kTrailCount + (trail - kTrailFirst);
}

}  // namespace platform::gdi::font_table
