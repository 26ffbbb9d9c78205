/*
 * Finds what changed on the screen since the last pass, brings a record of it up to date and
 * reports the changed places as a short list of rectangles. With a palette the record is written_,
 * a copy of the colour indices; without one it is the host image itself. Rows are compared in
 * groups of sixteen pixels, and each changed row goes through addShown, which grows open_ or moves
 * it to the list. Whoever starts a pass must therefore reset open_ and push what is left of it at
 * the end.
 */
#include "display/changed_copy.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gdi/rgb_lookup.h"
#include "gdi/screen.h"

namespace platform::display {

namespace {

// Sixteen pixels: one 64-byte line of an image whose rows start on lines.
constexpr int kGroup = 16;

// Widened before multiplying, so that a large rectangle does not overflow int.
long long area(const Rect& r) {
    return static_cast<long long>(r.width()) * r.height();
}

// Whether a group differs, without a branch on the pixels: the loads of a
// whole area's rows then go out together instead of one group's at a time
// behind each mispredicted branch, which matters since what was last
// written is cold by the next frame.
template <typename Pixel>
uint8_t differs(const Pixel* a, const Pixel* b, int count) {
    // Only a full group takes the fixed-size path, two 64-bit words for indices and eight for RGB.
    // A shorter one at the right edge must not be read past its end.
    if (count == kGroup) {
        constexpr size_t kWords = kGroup * sizeof(Pixel) / 8;
        uint64_t x[kWords];
        uint64_t y[kWords];
        std::memcpy(x, a, sizeof x);
        std::memcpy(y, b, sizeof y);
        uint64_t bits = 0;
        for (size_t i = 0; i < kWords; ++i) bits |= x[i] ^ y[i];
        return bits != 0;
    }
    return std::memcmp(a, b, static_cast<size_t>(count) * sizeof(Pixel)) != 0;
}

}  // namespace

void ChangedCopy::copy(const gdi::Screen& screen, uint32_t* pixels, int pitch,
                       const std::vector<Rect>& areas, Scope scope, std::vector<Rect>& shown) {
    shown.clear();
    const bool palette = screen.hasPalette();
    // Zero without a palette, so indices kept from an earlier palette screen no longer match and
    // force a full copy.
    const size_t size = palette ? static_cast<size_t>(screen.width()) * screen.height() : 0;
    if (written_.size() != size || pixels_ != pixels ||
        (palette && generation_ != screen.paletteGeneration()))
        scope = Scope::Everything;
    if (scope == Scope::Everything) {
        copyEverything(screen, pixels, pitch, shown);
        return;
    }
    open_ = {};
    // Where areas overlap, the later one finds the shared pixels already up to date and does not
    // report them again.
    for (const Rect& r : areas) {
        // Clipped first, because the row pointers are used without further checks.
        const Rect a = intersect(r, screen.bounds());
        if (a.empty()) continue;
        if (palette)
            keepIndexArea(screen, a, shown);
        else
            copyRgbArea(screen, pixels, pitch, a, shown);
    }
    if (!open_.empty()) shown.push_back(open_);
    gdi::RgbLookup::finishHostWrites();
}

// The screen needs a palette here: its comparison uses the kept indices, while one without a
// palette would be compared with the null image.
void ChangedCopy::findChanges(const gdi::Screen& screen, const std::vector<Rect>& areas,
                              Scope scope, std::vector<Rect>& shown) {
    copy(screen, nullptr, 0, areas, scope, shown);
}

namespace {

// The first of `count` indices at `row` that is not `index` (count: none),
// eight at a time over the long runs of one colour.
int firstOther(const uint8_t* row, int count, uint8_t index) {
    // The index repeated in all eight bytes, so 0x07 becomes 0x0707070707070707 and byte order
    // does not matter.
    const uint64_t same = index * 0x0101'0101'0101'0101ull;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, row + x, 8);
        if (eight != same) break;
    }
    while (x < count && row[x] == index) ++x;
    return x;
}

// One past the last index at `row` that is not `index` (`from`: none).
int lastOther(const uint8_t* row, int from, int count, uint8_t index) {
    const uint64_t same = index * 0x0101'0101'0101'0101ull;
    int end = count;
    // Stops before a block would begin left of `from`; the byte loop then settles the exact end.
    for (; end - 8 >= from; end -= 8) {
        uint64_t eight;
        std::memcpy(&eight, row + end - 8, 8);
        if (eight != same) break;
    }
    while (end > from && row[end - 1] == index) --end;
    return end;
}

}  // namespace

// Each row gives one span from its first to its last other index, so pixels equal to `index` may
// lie inside. The kept indices are neither read nor changed.
void ChangedCopy::findOtherThan(const gdi::Screen& screen, uint8_t index,
                                std::vector<Rect>& shown) {
    shown.clear();
    open_ = {};
    const int width = screen.width();
    for (int y = 0; y < screen.height(); ++y) {
        const uint8_t* row = screen.indexRow(y);
        const int left = firstOther(row, width, index);
        if (left == width) continue;
        addShown(Rect{left, y, lastOther(row, left, width, index), y + 1}, shown);
    }
    if (!open_.empty()) shown.push_back(open_);
}

void ChangedCopy::copyEverything(const gdi::Screen& screen, uint32_t* pixels, int pitch,
                                 std::vector<Rect>& shown) {
    if (pixels) screen.readRgbForHost(screen.bounds(), pixels, pitch);
    pixels_ = pixels;
    if (screen.hasPalette()) {
        const size_t width = static_cast<size_t>(screen.width());
        written_.resize(width * screen.height());
        for (int y = 0; y < screen.height(); ++y)
            std::memcpy(written_.data() + y * width, screen.indexRow(y), width);
        generation_ = screen.paletteGeneration();
    } else {
        // The empty size is what copy expects of a screen without a palette.
        written_.clear();
    }
    shown.assign(1, screen.bounds());
}

// Compares all rows first, then writes the changed runs. The area is widened to whole groups:
// columns 20 to 50 of a screen 60 wide give first 1 and groups 3, covering 16 to 60, with 12
// pixels in the last group. The area must be non-empty and within the screen.
template <typename Pixel, typename RowsOf, typename Write>
void ChangedCopy::copyArea(const Rect& a, int width, RowsOf rowsOf, Write write,
                           std::vector<Rect>& shown) {
    const int first = a.left / kGroup;
    const int groups = (a.right + kGroup - 1) / kGroup - first;
    const int lastCount = std::min(width - (first + groups - 1) * kGroup, kGroup);
    differs_.resize(static_cast<size_t>(groups) * a.height());
    uint8_t* flag = differs_.data();
    for (int y = a.top; y < a.bottom; ++y) {
        const auto [source, kept] = rowsOf(y);
        const Pixel* s = source + first * kGroup;
        const Pixel* k = kept + first * kGroup;
        for (int g = 0; g + 1 < groups; ++g)
            *flag++ = differs(s + g * kGroup, k + g * kGroup, kGroup);
        *flag++ = differs(s + (groups - 1) * kGroup, k + (groups - 1) * kGroup, lastCount);
    }
    flag = differs_.data();
    for (int y = a.top; y < a.bottom; ++y, flag += groups) {
        // Start values for an unchanged row: left stays above right and nothing is reported.
        int left = width;
        int right = 0;
        for (int g = 0; g < groups;) {
            if (!flag[g]) {
                ++g;
                continue;
            }
            const int from = g;
            while (g < groups && flag[g]) ++g;
            const int x = (first + from) * kGroup;
            const int end = std::min((first + g) * kGroup, width);
            write(y, x, end);
            // The reported span runs from the first changed run to the last, although unchanged
            // groups between them are not written.
            left = std::min(left, x);
            right = end;
        }
        if (left < right) addShown(Rect{left, y, right, y + 1}, shown);
    }
}

// Updates only the kept indices; the image is not touched on this path.
void ChangedCopy::keepIndexArea(const gdi::Screen& screen, const Rect& a,
                                std::vector<Rect>& shown) {
    const int width = screen.width();
    auto rowsOf = [&](int y) {
        return std::pair{screen.indexRow(y), written_.data() + static_cast<size_t>(y) * width};
    };
    auto write = [&](int y, int from, int to) {
        std::memcpy(written_.data() + static_cast<size_t>(y) * width + from,
                    screen.indexRow(y) + from, static_cast<size_t>(to - from));
    };
    copyArea<uint8_t>(a, width, rowsOf, write, shown);
}

// The image itself holds what was last written.
void ChangedCopy::copyRgbArea(const gdi::Screen& screen, uint32_t* pixels, int pitch, const Rect& a,
                              std::vector<Rect>& shown) {
    // The pitch counts pixels, not bytes, as it is added to a uint32_t pointer.
    auto rowsOf = [&](int y) {
        return std::pair{screen.rgbRow(y),
                         static_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch)};
    };
    auto write = [&](int y, int from, int to) {
        gdi::RgbLookup::copyForHost(screen.rgbRow(y) + from,
                                    pixels + static_cast<ptrdiff_t>(y) * pitch + from, to - from);
    };
    copyArea<uint32_t>(a, screen.width(), rowsOf, write, shown);
}

void ChangedCopy::addShown(const Rect& r, std::vector<Rect>& shown) {
    const Rect both = boundingBox(open_, r);
    // Merges when the common box costs no more than showing both apart, showCost_ being the price
    // of one more rectangle. For 16 by 10 at the origin and 16 by 1 at column 32, row 10, the box
    // is 528 against 176, so they merge from a showCost_ of 352. An empty open_ adds no area and
    // is simply replaced by the new rectangle, provided showCost_ is not negative.
    if (area(both) <= area(open_) + area(r) + showCost_) {
        open_ = both;
        return;
    }
    shown.push_back(open_);
    open_ = r;
}

}  // namespace platform::display
