// Text in the built-in code page 932 font: text colours and modes of a device
// context, TextOut and extents (GDI), DrawText (USER). Counts are in bytes;
// a count of -1 means "up to the NUL".
#pragma once

#include "win16/types.h"

// Background modes.
constexpr int16_t TRANSPARENT = 1;
constexpr int16_t OPAQUE = 2;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
// Without it the mnemonic bytes 0x1E and 0x1F are hidden and the character
// after them is underlined.
constexpr UINT DT_NOPREFIX = 0x0800;

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int16_t SetBkMode(HDC dc, int16_t mode);
int16_t GetBkMode(HDC dc);

BOOL TextOut(HDC dc, int16_t x, int16_t y, LPCSTR text, int16_t count);
// LOWORD: width, HIWORD: height, in logical units.
DWORD GetTextExtent(HDC dc, LPCSTR text, int16_t count);
// The height of the drawn text; with DT_CALCRECT only measures, widening or
// lowering `rect` to fit.
int16_t DrawText(HDC dc, LPCSTR text, int16_t count, RECT* rect, UINT format);
