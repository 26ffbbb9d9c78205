// GDI drawing in a mapped coordinate space: mapping modes with their origins
// and extents, pens, lines, polygons and inverted rectangles.
#pragma once

#include "win16/types.h"

// Mapping modes. MM_TEXT maps one logical unit to one pixel; MM_ANISOTROPIC
// stretches the window extent over the viewport extent, each axis on its own.
constexpr int16_t MM_TEXT = 1;
constexpr int16_t MM_ANISOTROPIC = 8;

// Pen styles. Only solid pens one pixel wide and the null pen are drawn.
constexpr int16_t PS_SOLID = 0;
constexpr int16_t PS_NULL = 5;

// Polygon fill modes.
constexpr int16_t ALTERNATE = 1;

// The previous mode; 0 (and nothing changes) for a mode this platform does
// not map.
int16_t SetMapMode(HDC dc, int16_t mode);
int16_t GetMapMode(HDC dc);

// Each returns the previous value, x (or width) in the low word and y (or
// height) in the high word; 0 for a context that does not exist. The extents
// count in MM_ANISOTROPIC only: in MM_TEXT they are kept 1:1 and a call to
// change them does nothing. An extent of 0 is refused (the call returns 0).
DWORD SetViewportOrg(HDC dc, int16_t x, int16_t y);
DWORD SetViewportExt(HDC dc, int16_t x, int16_t y);
DWORD SetWindowOrg(HDC dc, int16_t x, int16_t y);
DWORD SetWindowExt(HDC dc, int16_t x, int16_t y);

// PS_SOLID of width 0 or 1 (both one pixel wide, however the context maps)
// or PS_NULL; a null handle for other styles and widths.
HPEN CreatePen(int16_t style, int16_t width, COLORREF colour);

// The previous current position, x in the low word and y in the high word.
DWORD MoveTo(HDC dc, int16_t x, int16_t y);
// A line from the current position to (x, y) with the selected pen, the last
// pixel not drawn; (x, y) becomes the current position.
BOOL LineTo(HDC dc, int16_t x, int16_t y);
// Fills the polygon with the selected brush (ALTERNATE rule) and outlines it
// with the selected pen; the current position does not move.
BOOL Polygon(HDC dc, const POINT* points, int16_t count);

// Inverts the pixels of a logical rectangle; inverting twice restores them.
void InvertRect(HDC dc, const RECT* rect);
