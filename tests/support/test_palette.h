// A system palette for screens under test: every index its own colour, and
// `salt` giving another colour to each index for a palette change.
#pragma once

#include <cstdint>

#include "gdi/screen.h"

namespace testing_support {

inline void setTestPalette(platform::gdi::Screen& screen, uint8_t salt) {
    PALETTEENTRY* entries = screen.systemPaletteForUpdate();
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ salt),
                      static_cast<uint8_t>(255 - i), 0};
}

}  // namespace testing_support
