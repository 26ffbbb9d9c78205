// The display device's surface. On the palette device (the default) the
// screen holds 8-bit indices into the 256-entry system palette, whose 20
// static colours sit at both ends; on the true-colour device it holds 0xRRGGBB
// pixels. Backends read it as RGB; drawing marks what it changed as dirty.
#pragma once

#include <cstdint>
#include <vector>

#include "core/config.h"
#include "core/geometry.h"
#include "gdi/rgb_lookup.h"
#include "platform.h"

namespace platform::gdi {

class Screen {
public:
    Screen(int width, int height, DisplayKind kind);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    bool hasPalette() const { return kind_ == DisplayKind::Palette; }

    // Pixel rows; only the one matching the device kind exists.
    uint8_t* indexRow(int y) { return indices_.data() + static_cast<size_t>(y) * width_; }
    const uint8_t* indexRow(int y) const {
        return indices_.data() + static_cast<size_t>(y) * width_;
    }
    uint32_t* rgbRow(int y) { return rgb_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* rgbRow(int y) const { return rgb_.data() + static_cast<size_t>(y) * width_; }

    // The system palette (palette device): 256 entries.
    const PALETTEENTRY* systemPalette() const { return systemPalette_; }
    PALETTEENTRY* systemPaletteForUpdate();  // bumps paletteGeneration() and dirties the screen
    uint32_t paletteGeneration() const { return paletteGeneration_; }
    // The system palette as 0xRRGGBB, index by index (palette device).
    const uint32_t* paletteRgb() const;

    // 0xRRGGBB of the pixel at (x, y), whatever the device kind.
    uint32_t rgbAt(int x, int y) const;
    // Copies a rectangle as 0x00RRGGBB pixels into dst (pitch in pixels).
    void readRgb(const Rect& area, uint32_t* dst, int pitch) const;

    // Dirty areas, clipped to the screen. Areas that meet are merged when
    // their bounding box is no larger than the two of them; past 64 areas the
    // list becomes one bounding box.
    void markDirty(const Rect& area);
    std::vector<Rect> takeDirty();
    // The same into a list the caller keeps, so that presenting frame after
    // frame allocates nothing once both lists have grown.
    void takeDirty(std::vector<Rect>& into);
    void clearDirty() { dirty_.clear(); }
    bool hasDirty() const { return !dirty_.empty(); }

private:
    int width_;
    int height_;
    DisplayKind kind_;
    std::vector<uint8_t> indices_;
    std::vector<uint32_t> rgb_;
    PALETTEENTRY systemPalette_[256];
    uint32_t paletteGeneration_ = 1;
    std::vector<Rect> dirty_;
    // The system palette as pixels, refreshed when its generation changes.
    const RgbLookup& paletteLookup() const;
    mutable RgbLookup paletteLookup_;
    mutable uint32_t paletteLookupGeneration_ = 0;
};

// The screen of this run, as start-up made it.
Screen& screen();

// Makes a new screen for this run, dropping the old one (start-up; tests see
// gdi/testing.h, which also resets what depends on the screen).
void replaceScreen(int width, int height, DisplayKind kind);

// Writes the screen as a PNG file (RGB, 8 bits a channel). False on failure.
bool writeSnapshot(const Screen& screen, const char* path);

}  // namespace platform::gdi
