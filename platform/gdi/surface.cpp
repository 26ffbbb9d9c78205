/*
 * Gives each surface one zeroed pixel store matching its format, which for Rgb32 can later move
 * into shared memory.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::gdi {

Surface::Surface(int width, int height, PixelFormat format, const ColourTable* colours)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), colours_(colours) {
    const size_t pixels = static_cast<size_t>(width_) * height_;
    if (format_ == PixelFormat::Index8)
        indices_.assign(pixels, 0);
    else
        ownRgb_.assign(pixels, 0);
    rgb_ = ownRgb_.data();
}

void Surface::movePixelsInto(std::shared_ptr<uint32_t[]> pixels) {
    if (hasPalette() || !pixels || pixels.get() == rgb_) return;
    std::memcpy(pixels.get(), rgb_, static_cast<size_t>(width_) * height_ * sizeof(uint32_t));
    // The copy must come first: on a second move rgb_ still points into the old shared block,
    // which this assignment may free.
    shared_ = std::move(pixels);
    rgb_ = shared_.get();
    std::vector<uint32_t>().swap(ownRgb_);
}

uint32_t Surface::rgbAt(int x, int y) const {
    if (!bounds().contains(x, y)) return 0;
    if (!hasPalette()) return rgbRow(y)[x];
    // A byte index cannot pass the table's 256 entries, so no check is needed.
    return packRgb(colours_->entries[indexRow(y)[x]]);
}

}  // namespace platform::gdi
