// The device-context table behind HDC handles, shared by the GDI operations.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "gdi/dc_attributes.h"
#include "platform.h"

namespace platform::gdi {

class Surface;

struct DeviceContext {
    bool open = false;
    HWND window{};               // null: the whole screen, or a memory surface
    Surface* surface = nullptr;  // a memory surface; null: the screen
    bool hasExtraClip = false;
    Region extraClip;  // device coordinates
    // What drawing may touch, device coordinates: inside the surface, the
    // window's visible region and the extra clip, worked out once when the
    // layout changes rather than by every drawing call.
    Region clip;
    int originX = 0;                // the device point of logical (0, 0) in MM_TEXT:
    int originY = 0;                // the client area's top-left on the screen
    uint32_t layoutGeneration = 0;  // of the window layout when `clip` was taken
    DcAttributes attributes;
};

// The open context behind a handle, its clip brought up to date with the
// window layout; null for a handle that names no open context.
DeviceContext* findDc(HDC dc);

// Every open context that holds `object` selects `replacement` instead.
void releaseObjectFromContexts(HGDIOBJ object, HGDIOBJ replacement);

}  // namespace platform::gdi
