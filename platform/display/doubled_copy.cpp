/*
 * Turns palette indices into enlarged 32-bit host pixels through a 256-entry table that holds each
 * colour twice in one 64-bit word. DoubledCopy keeps the indices it last wrote, skips groups that
 * match them and narrows the caller's areas to what changed; EnlargedRows keeps only its table and
 * writes the whole area it is given. Both rebuild the table when the screen's palette generation
 * changes. DoubledCopy finishes its streamed writes itself, while EnlargedRows leaves that to its
 * caller.
 */
#include "display/doubled_copy.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "gdi/rgb_lookup.h"
#include "gdi/screen.h"

namespace platform::display {

namespace {

// A group of eight is one 64-bit load each, inline; only the groups at the
// ends of an area are shorter.
bool sameIndices(const uint8_t* a, const uint8_t* b, int count) {
    if (count == 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        return x == y;
    }
    for (int i = 0; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A screen row as two host rows, each pixel one 64-bit word in each: one
// look-up for four host pixels.
void writeDoubledRow(const uint8_t* source, int width, const uint64_t* pairs, uint64_t* first,
                     uint64_t* second) {
    for (int x = 0; x < width; ++x) {
#if defined(__x86_64__)
        // Streaming stores are weakly ordered, so finishHostWrites has to come before another
        // process is told to read the rows.
        const auto pair = static_cast<long long>(pairs[source[x]]);
        _mm_stream_si64(reinterpret_cast<long long*>(first + x), pair);
        _mm_stream_si64(reinterpret_cast<long long*>(second + x), pair);
#else
        first[x] = second[x] = pairs[source[x]];
#endif
    }
}

// Eight pixels, one 64-byte line of each host row when the image is so
// aligned, written around this process's cache: the X server reads them
// next, and this process does not.
void writeGroup(uint64_t* first, uint64_t* second, const uint64_t* pairs, const uint8_t* source) {
    writeDoubledRow(source, 8, pairs, first, second);
}

void copyIndices(uint8_t* to, const uint8_t* from, int count) {
    if (count == 8) {
        std::memcpy(to, from, 8);
        return;
    }
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

}  // namespace

void DoubledCopy::copy(const gdi::Screen& screen, void* pixels, size_t pitch,
                       std::vector<Rect>& areas) {
    const size_t size = static_cast<size_t>(screen.width()) * screen.height();
    // A new size, destination or palette makes the kept indices useless for comparison: an
    // unchanged index may now stand for another colour or belong to a buffer that never received
    // it.
    if (written_.size() != size || pixels_ != pixels || generation_ != screen.paletteGeneration()) {
        written_.resize(size);
        pixels_ = pixels;
        generation_ = screen.paletteGeneration();
        const uint32_t* rgb = screen.paletteRgb();
        // The multiplication repeats the colour in both halves: 0x00123456 becomes
        // 0x0012345600123456.
        for (int i = 0; i < 256; ++i) pairs_[i] = rgb[i] * 0x1'0000'0001ull;
        valid_ = false;
    }
    const bool compare = valid_;
    if (!compare) areas.assign(1, screen.bounds());
    // Changed areas are packed to the front of the same vector; kept never passes the area being
    // read, so no unread one is overwritten.
    size_t kept = 0;
    for (const Rect& r : areas) {
        const Rect changed = copyArea(screen, static_cast<uint64_t*>(pixels), pitch / 8,
                                      intersect(r, screen.bounds()), compare);
        if (!changed.empty()) areas[kept++] = changed;
    }
    areas.resize(kept);
    gdi::RgbLookup::finishHostWrites();
    valid_ = true;
}

Rect DoubledCopy::copyArea(const gdi::Screen& screen, uint64_t* pixels, size_t wordsPerRow,
                           const Rect& area, bool compare) {
    // Starts inside out, so the first differing group sets all four edges and an area without
    // differences stays empty.
    Rect changed{area.right, area.bottom, area.left, area.top};
    const int width = screen.width();
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* source = screen.indexRow(y);
        uint8_t* written = written_.data() + static_cast<size_t>(y) * width;
        uint64_t* first = pixels + 2 * static_cast<size_t>(y) * wordsPerRow;
        uint64_t* second = first + wordsPerRow;
        for (int x = area.left; x < area.right;) {
            // Groups end at multiples of eight in screen columns, not counted from area.left: an
            // area from 5 to 20 is split into 5-8, 8-16 and 16-20.
            const int end = std::min((x | 7) + 1, area.right);
            if (compare && sameIndices(source + x, written + x, end - x)) {
                x = end;
                continue;
            }
            if (end - x == 8) {
                writeGroup(first + x, second + x, pairs_, source + x);
            } else {
                for (int i = x; i < end; ++i) {
                    const uint64_t pair = pairs_[source[i]];
                    first[i] = pair;
                    second[i] = pair;
                }
            }
            // Keeping the indices in step with the pixels lets the next copy skip this group, as
            // does a later overlapping area in this one.
            copyIndices(written + x, source + x, end - x);
            changed.left = std::min(changed.left, x);
            changed.right = std::max(changed.right, end);
            changed.top = std::min(changed.top, y);
            changed.bottom = y + 1;
            x = end;
        }
    }
    return changed;
}

namespace {

void writeEnlargedRow(const uint8_t* source, int width, int scale, const uint64_t* pairs,
                      uint32_t* row) {
    for (int x = 0; x < width; ++x) {
        // Both halves of the entry are equal, so keeping the low one gives the single colour.
        const auto colour = static_cast<uint32_t>(pairs[source[x]]);
        for (int k = 0; k < scale; ++k, ++row) {
#if defined(__x86_64__)
            _mm_stream_si32(reinterpret_cast<int*>(row), static_cast<int>(colour));
#else
            *row = colour;
#endif
        }
    }
}

}  // namespace

void EnlargedRows::write(const gdi::Screen& screen, const Rect& area, int scale, uint32_t* dst,
                         size_t pitch) {
    // known_ forces the first fill, since a palette generation of 0 would otherwise match the
    // initial generation_.
    if (!known_ || generation_ != screen.paletteGeneration()) {
        const uint32_t* rgb = screen.paletteRgb();
        for (int i = 0; i < 256; ++i) pairs_[i] = rgb[i] * 0x1'0000'0001ull;
        generation_ = screen.paletteGeneration();
        known_ = true;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        // Only the source is offset by area.left; dst already starts at the area's own corner.
        const uint8_t* source = screen.indexRow(y) + area.left;
        if (scale == 2) {
            writeDoubledRow(source, area.width(), pairs_, reinterpret_cast<uint64_t*>(dst),
                            reinterpret_cast<uint64_t*>(dst + pitch));
            dst += 2 * pitch;
            continue;
        }
        for (int r = 0; r < scale; ++r, dst += pitch)
            writeEnlargedRow(source, area.width(), scale, pairs_, dst);
    }
}

}  // namespace platform::display
