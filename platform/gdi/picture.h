// Small pictures with a transparency mask, as icons are: what USER's
// DrawIcon hands to GDI.
#pragma once

#include <cstdint>

#include "platform.h"

namespace platform::gdi {

// `width` x `height` pixels, rows top-down: each an index into `colours`,
// drawn only where `transparent` is 0.
struct MaskedPicture {
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
    const uint8_t* transparent = nullptr;
    const RGBQUAD* colours = nullptr;
    int colourCount = 0;  // 1 to 256
};

// Draws the picture with its top-left at the logical point (x, y), clipped
// like every drawing of the context. False for a handle that names no
// context.
bool drawMaskedPicture(HDC dc, int x, int y, const MaskedPicture& picture);

}  // namespace platform::gdi
