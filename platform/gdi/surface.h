// A rectangle of pixels that GDI draws into. The screen is one; memory
// surfaces (icons, off-screen pictures) are others, and every drawing
// operation reaches any of them through the same span rules (gdi/spans.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "platform.h"

namespace platform::gdi {

// Index8: one byte a pixel, an index into the surface's colour table (on the
// palette device, the system palette). Rgb32: 0x00RRGGBB.
enum class PixelFormat : uint8_t { Index8, Rgb32 };

// The 256 colours that the pixels of an Index8 surface show. The generation
// changes with every change of a colour, so that what was worked out from
// the colours (translations, lookups) can tell that it is stale.
struct ColourTable {
    PALETTEENTRY entries[256] = {};
    uint32_t generation = 1;
};

// A colour table entry as an Rgb32 pixel.
inline uint32_t packRgb(const PALETTEENTRY& e) {
    return (static_cast<uint32_t>(e.peRed) << 16) | (static_cast<uint32_t>(e.peGreen) << 8) |
           e.peBlue;
}

class Surface {
public:
    // `colours` is needed by Index8 surfaces only (null for Rgb32 ones) and
    // must outlive the surface.
    Surface(int width, int height, PixelFormat format, const ColourTable* colours);
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    PixelFormat format() const { return format_; }
    bool hasPalette() const { return format_ == PixelFormat::Index8; }
    const ColourTable* colours() const { return colours_; }

    // Pixel rows; only the one matching the format exists.
    uint8_t* indexRow(int y) { return indices_.data() + static_cast<size_t>(y) * width_; }
    const uint8_t* indexRow(int y) const {
        return indices_.data() + static_cast<size_t>(y) * width_;
    }
    uint32_t* rgbRow(int y) { return rgb_ + static_cast<size_t>(y) * width_; }
    const uint32_t* rgbRow(int y) const { return rgb_ + static_cast<size_t>(y) * width_; }

    // Rgb32: the pixels move into `pixels` (the surface's size, rows its
    // width apart), memory that another process reads (a shared image),
    // which the surface keeps as long as it uses it. Drawing then writes
    // around this process's cache where it can (RgbLookup::translateForHost);
    // RgbLookup::finishHostWrites() must come before the other process reads.
    void movePixelsInto(std::shared_ptr<uint32_t[]> pixels);
    // True when the pixels live in memory another process reads.
    bool pixelsShared() const { return shared_ != nullptr; }

    // 0xRRGGBB of the pixel at (x, y), whatever the format; black outside.
    uint32_t rgbAt(int x, int y) const;

    // Drawing changed `area`. A memory surface keeps no record of it; the
    // screen collects it for the backend to present.
    virtual void markDirty(const Rect& area) { (void)area; }

private:
    int width_;
    int height_;
    PixelFormat format_;
    const ColourTable* colours_;
    std::vector<uint8_t> indices_;
    std::vector<uint32_t> ownRgb_;
    std::shared_ptr<uint32_t[]> shared_;
    uint32_t* rgb_ = nullptr;  // ownRgb_'s or shared_'s
};

}  // namespace platform::gdi
