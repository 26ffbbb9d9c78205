// What GDI's text drawing offers USER's DrawText beyond the public calls.
#pragma once

#include "platform.h"

namespace platform::gdi {

// TextOut in the context's text colour, background colour and mode, clipped
// also to `clip` (logical coordinates) when it is given.
void drawText(HDC dc, int x, int y, const char* text, int count, const RECT* clip);

// A one-pixel line in the text colour under pixels x to right - 1 of text
// whose cell starts at row y: the underline of a mnemonic.
void drawUnderline(HDC dc, int x, int right, int y, const RECT* clip);

}  // namespace platform::gdi
