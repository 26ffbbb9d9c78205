/*
 * Allocates zeroed pixels for one format and reads any pixel back as RGB, through the colour table
 * if indexed.
 */
#include "gdi/surface.h"

#include <algorithm>

namespace platform::gdi {

// A size below 1 becomes 1, so no surface is empty.
Surface::Surface(int width, int height, PixelFormat format, const ColourTable* colours)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), colours_(colours) {
    const size_t pixels = static_cast<size_t>(width_) * height_;
    if (format_ == PixelFormat::Index8)
        indices_.assign(pixels, 0);
    else
        rgb_.assign(pixels, 0);
}

uint32_t Surface::rgbAt(int x, int y) const {
    if (!bounds().contains(x, y)) return 0;
    if (!hasPalette()) return rgbRow(y)[x];
    return packRgb(colours_->entries[indexRow(y)[x]]);
}

}  // namespace platform::gdi
