// A device context's attributes: what the drawing operations read from it
// besides where it draws. Every context starts with these values; the
// operations that set them (text and background colours and mode, ROP2, the
// current position, the mapping mode with its origins and extents, the
// selected objects) change only this block.
#pragma once

#include <cstdint>

#include "platform.h"

namespace platform::gdi {

// The binary raster operations that pens and lines combine with, with the
// platform's values.
enum class Rop2 : int16_t {
    Black = 1,
    NotCopyPen = 4,
    Not = 6,  // inverts the destination
    XorPen = 7,
    Nop = 11,
    CopyPen = 13,
    White = 16,
};

// Mapping modes, with the platform's values. In MM_TEXT one logical unit is
// one pixel and y grows downward; only the isotropic and anisotropic modes
// use the extents.
enum class MapMode : int16_t {
    Text = 1,
    Isotropic = 7,
    Anisotropic = 8,
};

struct Extent {
    int cx = 1;
    int cy = 1;
};

struct DcAttributes {
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    int16_t backgroundMode = OPAQUE;  // or TRANSPARENT
    Rop2 rop2 = Rop2::CopyPen;
    POINT position{0, 0};  // the current position, logical
    // Logical to device, see toDevice in gdi/draw.h.
    MapMode mapMode = MapMode::Text;
    POINT windowOrigin{0, 0};
    POINT viewportOrigin{0, 0};
    Extent windowExtent;
    Extent viewportExtent;
    HGDIOBJ pen;
    HGDIOBJ brush;
    HGDIOBJ font;
    HPALETTE palette{};
    bool paletteBackground = false;
};

}  // namespace platform::gdi
