// The animation's logical palette, and the matching that makes it, the
// images' colour tables and (on a palette display) the system palette one
// list of colours.
#pragma once

#include <cstdint>

#include "anim/dib_image.h"
#include "platform.h"

struct PaletteHolder {
    HPALETTE palette{};

    PaletteHolder() { InitPaletteHolder(); }
    ~PaletteHolder() { ReleasePalette(); }
    PaletteHolder(const PaletteHolder&) = delete;
    PaletteHolder& operator=(const PaletteHolder&) = delete;

    void InitPaletteHolder();
    void ReleasePalette();
    // 1 when a palette was made from the image's colour table.
    uint16_t CreateDibPalette(const DibImage& image);
    // 1 when the palette became a copy of the system palette as realized,
    // with the reserved colours at both ends marked as such.
    uint16_t MakeIdentityPalette();
};

// Rewrites the image so that its pixel values index `palette` and its colour
// table is the palette's. Always 1.
uint16_t MapDibToPalette(DibImage& image, HPALETTE palette);
