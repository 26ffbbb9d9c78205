// The few shapes USER draws its parts from (controls, menus, frames, the
// desktop), all made of FillRect: solid boxes in a colour, one-pixel frames
// and lines, and the dotted focus rectangle.
#pragma once

#include "platform.h"

namespace platform::user {

void fillBox(HDC dc, const RECT& box, COLORREF colour);
// A frame `thickness` pixels wide just inside `box`.
void frameBox(HDC dc, const RECT& box, COLORREF colour, int thickness = 1);
void horizontalLine(HDC dc, int left, int right, int y, COLORREF colour);
void verticalLine(HDC dc, int x, int top, int bottom, COLORREF colour);
// Every other pixel of the frame just inside `box`, in black, starting with
// the top-left corner.
void dottedFrame(HDC dc, const RECT& box);

RECT box16(int left, int top, int right, int bottom);
RECT inset(const RECT& box, int by);
RECT clientBox(HWND window);

}  // namespace platform::user
