// How a colour becomes a pixel of the screen, shared by the drawing
// operations.
#pragma once

#include <cstdint>

#include "gdi/screen.h"
#include "gdi/system_palette.h"

namespace platform::gdi {

// The screen pixel for an RGB colour: on the palette device the index of the
// nearest colour the system palette holds now, on the true-colour device
// 0xRRGGBB.
inline uint32_t pixelFor(const Screen& s, BYTE red, BYTE green, BYTE blue) {
    if (s.hasPalette())
        return static_cast<uint32_t>(
            nearestEntry(s.systemPalette(), kSystemPaletteSize, red, green, blue));
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

}  // namespace platform::gdi
