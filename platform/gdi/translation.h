// The translation from a DIB's colour table to a surface's pixels, built once
// per colour table and surface colours and reused by every later drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gdi/rgb_lookup.h"
#include "gdi/surface.h"

namespace platform::gdi {

struct Translation {
    bool identity = false;      // Index8: pixel value k is surface index k
    uint8_t toIndex[256] = {};  // Index8
    RgbLookup toRgb;            // Rgb32
};

struct CachedTranslation {
    bool valid = false;
    PixelFormat format = PixelFormat::Index8;
    const ColourTable* surfaceColours = nullptr;  // Index8
    uint32_t generation = 0;                      // of surfaceColours
    int count = 0;
    RGBQUAD colours[256] = {};
    Translation translation;
};

// A frame presents the same colour table many times; a handful of entries
// covers every table one screen shows at once.
struct TranslationCache {
    std::array<CachedTranslation, 4> entries;
    size_t nextVictim = 0;
};

// The translation of `count` (1-256) colour-table entries for the surface as
// it is now. Pixel values without an entry stand for black. The result stays
// valid until the next call.
const Translation& translationFor(const Surface& surface, const RGBQUAD* colours, int count);

}  // namespace platform::gdi
