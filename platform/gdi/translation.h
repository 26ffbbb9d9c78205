// The translation from a DIB's colour table to screen pixels, built once per
// colour table and system palette and reused by every later drawing.
#pragma once

#include <cstdint>

#include "gdi/rgb_lookup.h"
#include "gdi/screen.h"

namespace platform::gdi {

struct Translation {
    bool identity = false;      // palette device: pixel value k is screen index k
    uint8_t toIndex[256] = {};  // palette device
    RgbLookup toRgb;            // true-colour device
};

// The translation of `count` (1-256) colour-table entries for the screen as
// it is now. Pixel values without an entry stand for black. The result stays
// valid until the next call.
const Translation& translationFor(const Screen& screen, const RGBQUAD* colours, int count);

// Forgets every cached translation (tests: a new screen starts its palette
// generations again).
void clearTranslations();

}  // namespace platform::gdi
