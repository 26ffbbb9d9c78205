// Icons and cursors: LoadIcon / LoadCursor hand out handles; the platform's
// drawing code gets an icon's picture here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform.h"

namespace platform::user {

// An icon's picture: `width` x `height` pixels, rows top-down, each pixel an
// index into `colors`; `transparent` is 1 where the AND mask lets the screen
// show through (the pixel is then not drawn).
struct IconImage {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<RGBQUAD> colors;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> transparent;

    uint8_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool isTransparent(int x, int y) const {
        return transparent[static_cast<size_t>(y) * width + x] != 0;
    }
};

// The picture of a handle from LoadIcon (the program's or a stock icon);
// null for any other value.
const IconImage* iconImage(HICON icon);

// The stock handles that LoadIcon / LoadCursor give for a null instance.
constexpr uint16_t kStockHandleBase = 0xFF00;
constexpr HICON stockIcon(WORD id) {
    return HICON{static_cast<uint16_t>(kStockHandleBase + id - IDI_APPLICATION)};
}
// The arrow: what LoadCursor(NULL, IDC_ARROW) gives and what the cursor
// shows until the program sets another shape.
constexpr HCURSOR kArrowCursor{kStockHandleBase};

// The program's icons and cursors as loaded so far; loading the same one
// again gives the same handle. Dropped when the program's resources change.
struct ProgramIcons {
    uint32_t generation = 0;
    std::map<size_t, uint16_t> handleOfEntry;
    std::vector<std::unique_ptr<IconImage>> images;  // handle - first program handle
    std::map<size_t, uint16_t> cursorOfEntry;
};

}  // namespace platform::user
