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
#include "gdi/surface.h"
#include "platform.h"

namespace platform::gdi {

class Screen final : public Surface {
public:
    Screen(int width, int height, DisplayKind kind);

    // The system palette (palette device): 256 entries.
    const PALETTEENTRY* systemPalette() const { return systemPalette_.entries; }
    PALETTEENTRY* systemPaletteForUpdate();  // bumps paletteGeneration() and dirties the screen
    uint32_t paletteGeneration() const { return systemPalette_.generation; }
    // The system palette as 0xRRGGBB, index by index (palette device).
    const uint32_t* paletteRgb() const;

    // Copies a rectangle as 0x00RRGGBB pixels into dst (pitch in pixels).
    void readRgb(const Rect& area, uint32_t* dst, int pitch) const;
    // The same into a window's image, which another process reads next
    // (see RgbLookup::translateForHost).
    void readRgbForHost(const Rect& area, uint32_t* dst, int pitch) const;
    // The system palette as pixels, refreshed when its generation changes
    // (palette device).
    const RgbLookup& paletteLookup() const;

    // Dirty areas, clipped to the screen. Areas that meet are merged when
    // their bounding box is no larger than the two of them; past 64 areas the
    // list becomes one bounding box.
    void markDirty(const Rect& area) override;
    std::vector<Rect> takeDirty();
    // The same into a list the caller keeps, so that presenting frame after
    // frame allocates nothing once both lists have grown.
    void takeDirty(std::vector<Rect>& into);
    void clearDirty() { dirty_.clear(); }
    bool hasDirty() const { return !dirty_.empty(); }

private:
    ColourTable systemPalette_;
    std::vector<Rect> dirty_;
    mutable RgbLookup paletteLookup_;
    mutable uint32_t paletteLookupGeneration_ = 0;
};

// The screen of this run, as start-up made it (gdi/state.h). Before that,
// and in tests that make none, there is one of the default size and kind.
Screen& screen();

// Writes the screen as a PNG file (RGB, 8 bits a channel), in place of a
// regular file or where there is none; anything else at `path`, a link
// included, is refused. False on failure, with nothing changed.
bool writeSnapshot(const Screen& screen, const char* path);

}  // namespace platform::gdi
