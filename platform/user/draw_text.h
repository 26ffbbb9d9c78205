// DrawText's layout: how a text in the built-in font falls into lines within
// a width, kept apart from the drawing so that it can be checked on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace platform::user {

// A piece of a line drawn with one TextOut, `x` pixels from the line's start;
// a tab (DT_EXPANDTABS) starts a new one.
struct TextRun {
    int x = 0;
    std::string text;
};

// Pixels x to right - 1 of a line, counted from its start, underlined.
struct Underline {
    int x = 0;
    int right = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    std::vector<Underline> underlines;
    int width = 0;  // without the blanks at its end
};

// The lines of `text` as DrawText with `format` lays them out in `width`
// pixels: line feeds (CR, LF or CR LF) end a line unless DT_SINGLELINE;
// with DT_WORDBREAK a line that would grow wider than `width` breaks after
// its last run of blanks, or between two characters where either is
// Japanese (double-byte or half-width katakana), though not before closing
// punctuation (、。」 and the like) nor after an opening bracket (「 and the
// like) unless the line has no other place; a word with no place at all
// stays whole and sticks out. Blanks at a break are dropped. Without
// DT_NOPREFIX the bytes 0x1E and 0x1F are not shown and the character after
// each one is underlined. A final line feed starts no further line.
std::vector<TextLine> layoutText(std::string_view text, int width, UINT format);

// DrawText in `colour` over what is there (a transparent background), the
// context's own colour and mode kept: how USER's own parts (captions,
// menus) put their text down. Returns the height drawn.
int drawTextInColour(HDC dc, std::string_view text, RECT box, UINT format, COLORREF colour);
// The box DrawText's DT_CALCRECT gives for `text` laid out from `box`.
RECT measureText(HDC dc, std::string_view text, RECT box, UINT format);

}  // namespace platform::user
