/*
 * Reads the platform's screen pixel by pixel into text; the area's right and bottom edges are
 * exclusive.
 */
#include "support/screen_text.h"

#include "gdi/screen.h"

namespace testing_support {

std::vector<std::string> screenText(const platform::Rect& area, uint32_t background) {
    const platform::gdi::Screen& s = platform::gdi::screen();
    std::vector<std::string> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        std::string row;
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t p = s.rgbAt(x, y);
            // Black is tested first, so with a background of 0 those pixels show as '#'.
            row += p == 0 ? '#' : p == background ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace testing_support
