// The screen copied into a host image that another process (the X server)
// reads and shows, writing and showing only what changed since the last
// copy. The screen's dirty areas are the bounding boxes of what was drawn,
// and most of a moving sprite's box holds what it held before (its corners,
// the black behind it): each dirty row is compared with what the image
// holds, sixteen pixels (one 64-byte line of the image) at a time, and only
// the lines that differ are written and shown.
//
// On the palette screen the comparison is with an 8-bit copy of what was
// last written, one byte a pixel against the image's four; on the
// true-colour screen the image itself is what is compared with.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry.h"

namespace platform::gdi {
class Screen;
}

namespace platform::display {

class ChangedCopy {
public:
    enum class Scope { Changes, Everything };

    // `showCost`: what showing one more rectangle costs the caller and the
    // reader, in pixels shown: two changed parts are shown as one rectangle
    // when that costs fewer pixels than this beyond showing them apart.
    explicit ChangedCopy(int showCost) : showCost_(showCost) {}

    // For a true-colour screen: brings `pixels` (0x00RRGGBB, the screen's
    // size, rows `pitch` pixels apart) up to date with `areas` of the
    // screen and puts into `shown` rectangles, clipped to the screen, that
    // cover every pixel written. Everything: the image may hold anything
    // (new): all of it is written and shown as one rectangle.
    // RgbLookup::finishHostWrites() has been done when it returns.
    void copy(const gdi::Screen& screen, uint32_t* pixels, int pitch,
              const std::vector<Rect>& areas, Scope scope, std::vector<Rect>& shown);

    // For a palette screen, which has no image here to bring up to date:
    // only the kept indices are, and `shown` covers every pixel that
    // changed since they were last brought up to date (all of it after
    // Everything or another palette), which the caller then writes and
    // shows itself.
    void findChanges(const gdi::Screen& screen, const std::vector<Rect>& areas, Scope scope,
                     std::vector<Rect>& shown);

    // For a whole repaint of a palette screen that has shown it all as
    // `index` first: `shown` covers every pixel of another index, each
    // row's span from its first to its last such pixel, merged as changes
    // are. Leaves the kept indices as they are.
    void findOtherThan(const gdi::Screen& screen, uint8_t index, std::vector<Rect>& shown);

private:
    void copyEverything(const gdi::Screen& screen, uint32_t* pixels, int pitch,
                        std::vector<Rect>& shown);
    void keepIndexArea(const gdi::Screen& screen, const Rect& area, std::vector<Rect>& shown);
    void copyRgbArea(const gdi::Screen& screen, uint32_t* pixels, int pitch, const Rect& area,
                     std::vector<Rect>& shown);
    // Compares the area's rows in whole groups first, then writes the runs
    // of groups that differ (write(y, from, to)) and shows each row's span.
    template <typename Pixel, typename RowsOf, typename Write>
    void copyArea(const Rect& area, int width, RowsOf rowsOf, Write write,
                  std::vector<Rect>& shown);
    void addShown(const Rect& r, std::vector<Rect>& shown);

    int showCost_;
    std::vector<uint8_t> written_;  // palette screen: its indices as last written
    const uint32_t* pixels_ = nullptr;
    uint32_t generation_ = 0;       // the palette they were written with
    Rect open_;                     // the rectangle still growing
    std::vector<uint8_t> differs_;  // an area's groups: 1 where they differ
};

}  // namespace platform::display
