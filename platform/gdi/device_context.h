// The device-context table behind HDC handles, shared by the GDI operations.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "platform.h"

namespace platform::gdi {

struct DeviceContext {
    bool open = false;
    HWND window{};  // null: the whole screen
    bool hasExtraClip = false;
    Region extraClip;  // screen coordinates
    Region clip;       // what drawing may touch, screen coordinates
    int originX = 0;   // the client area's top-left on the screen
    int originY = 0;
    uint32_t layoutGeneration = 0;  // of USER's layout when `clip` was taken
    HGDIOBJ brush;
    HGDIOBJ pen;
    HGDIOBJ font;
    HPALETTE palette{};
    bool paletteBackground = false;
};

// The open context behind a handle, its clip brought up to date with the
// window layout; null for a handle that names no open context.
DeviceContext* findDc(HDC dc);

// Every open context that holds `object` selects `replacement` instead.
void releaseObjectFromContexts(HGDIOBJ object, HGDIOBJ replacement);

// Closes every context (tests).
void resetDcs();

}  // namespace platform::gdi
