// GDI: device contexts, stock objects and brushes, palettes and the system
// palette, device-independent bitmaps.
#pragma once

#include "win16/types.h"

// ---------------------------------------------------------------------------
// GDI
// ---------------------------------------------------------------------------

HDC GetDC(HWND window);  // a null window gives a context of the whole screen
// Pairs with GetDC; a context from BeginPaint ends with EndPaint instead.
int16_t ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

HGDIOBJ GetStockObject(int16_t object);
// Returns the object selected before. Keep it and select it back before deleting your own object,
// which must not be deleted while selected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);
int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);

int16_t GetDeviceCaps(HDC dc, int16_t index);

HPALETTE CreatePalette(const LOGPALETTE* description);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// Works on the palette chosen by SelectPalette, so that call comes first.
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL ResizePalette(HPALETTE palette, UINT entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
UINT SetSystemPaletteUse(HDC dc, UINT use);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

// Rows of an uncompressed bitmap are padded to 4 bytes: 30 pixels of 8 bits take 32 bytes. With a
// positive biHeight the bottom row comes first in memory.
int16_t StretchDIBits(HDC dc, int16_t destX, int16_t destY, int16_t destWidth, int16_t destHeight,
                      int16_t srcX, int16_t srcY, int16_t srcWidth, int16_t srcHeight,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
