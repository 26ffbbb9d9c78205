// A palette screen shown at twice its size in 32-bit host pixels, each
// platform pixel as 2 x 2, written as cheaply as the host's memory allows:
// only the pixels that differ from what was written before are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry.h"

namespace platform::gdi {
class Screen;
}

namespace platform::display {

class DoubledCopy {
public:
    // Copies `areas` of the palette screen into `pixels` (0x00RRGGBB, rows
    // `pitch` bytes apart, 8-byte aligned, room for the whole screen doubled)
    // and leaves in `areas` only the parts that changed, clipped to the
    // screen. The screen is compared with what this object wrote eight
    // pixels at a time; a group that differs is written as one 64-bit word
    // per pixel in both of its host rows (eight pixels: a 64-byte line of
    // each, written around this process's cache). When the pixels may not
    // hold what was written (other pixels, another palette, after forget()),
    // the whole screen is copied instead.
    void copy(const gdi::Screen& screen, void* pixels, size_t pitch, std::vector<Rect>& areas);
    // The pixels were changed by someone else (cleared, say).
    void forget() { valid_ = false; }

private:
    Rect copyArea(const gdi::Screen& screen, uint64_t* pixels, size_t wordsPerRow, const Rect& area,
                  bool compare);

    std::vector<uint8_t> written_;  // the screen's indices as last written
    const void* pixels_ = nullptr;  // where they were written
    uint32_t generation_ = 0;       // the palette they were written with
    bool valid_ = false;
    uint64_t pairs_[256] = {};  // each colour as two host pixels
};

// An area of a palette screen written, each pixel as scale x scale host
// pixels, into rows that another process (the X server) copies next as they
// are: the enlarging is done here, where it is one store a host pixel pair,
// instead of by the server's scaling, which costs it far more per pixel.
class EnlargedRows {
public:
    // Writes `area` (within the screen) into `dst`: area.height() * scale
    // rows of area.width() * scale pixels (0x00RRGGBB), `pitch` pixels
    // apart; at scale 2 `dst` is 8-byte aligned and `pitch` even. Written
    // around this process's cache: RgbLookup::finishHostWrites() must
    // follow before the rows are handed over.
    void write(const gdi::Screen& screen, const Rect& area, int scale, uint32_t* dst, size_t pitch);

private:
    uint32_t generation_ = 0;
    bool known_ = false;
    uint64_t pairs_[256] = {};  // each colour as two host pixels
};

}  // namespace platform::display
