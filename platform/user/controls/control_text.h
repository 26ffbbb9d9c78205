// Every piece of text the controls draw or measure goes through here: the
// built-in system font, the text colour, and a transparent background (the
// controls fill their own backgrounds first).
#pragma once

#include <string_view>

#include "platform.h"

namespace platform::user::controls {

// The system font's cells: 8 px a byte (so a double-byte character is 16 px
// wide), 16 px high. The controls always draw in it.
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 16;

// The width of one line of text drawn as it is (no mnemonic bytes).
constexpr int cellWidth(std::string_view text) {
    return static_cast<int>(text.size()) * kCharWidth;
}

// One line at (x, y), the top-left of its first cell, drawn as it is.
void drawTextAt(HDC dc, int x, int y, std::string_view text, COLORREF colour);
// DrawText with `format` in `box`; returns the height drawn.
int drawTextIn(HDC dc, std::string_view text, const RECT& box, UINT format, COLORREF colour);
// The box DrawText's DT_CALCRECT gives for `text` laid out from `box`.
RECT measureText(HDC dc, std::string_view text, const RECT& box, UINT format);

}  // namespace platform::user::controls
