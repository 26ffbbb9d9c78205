// The 2 x 2 copy of a palette screen that writes only what changed: after any
// run of frames the host pixels are the screen doubled, and the areas it
// reports hold every change and no group of eight that stayed the same.
#include "display/doubled_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gdi/screen.h"
#include "support/test_palette.h"

namespace {

using platform::DisplayKind;
using platform::Rect;
using platform::display::DoubledCopy;
using platform::gdi::Screen;
using testing_support::setTestPalette;

// Odd sizes, so that areas end inside groups of eight and rows have a tail;
// the host rows are longer than the doubled screen.
constexpr int kWidth = 37;
constexpr int kHeight = 11;
constexpr size_t kPitch = 2 * kWidth * 4 + 24;

struct Host {
    std::vector<uint64_t> words = std::vector<uint64_t>(kPitch / 8 * 2 * kHeight, 0xDEAD);
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(words.data())[y * (kPitch / 4) + x];
    }
    void clear() { std::fill(words.begin(), words.end(), 0); }
};

// Every platform pixel shows as 2 x 2 host pixels of its colour.
::testing::AssertionResult showsScreen(const Host& host, const Screen& screen) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t want = screen.paletteRgb()[screen.indexRow(y)[x]];
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (host.at(2 * x + dx, 2 * y + dy) != want)
                        return ::testing::AssertionFailure()
                               << "host pixel " << 2 * x + dx << "," << 2 * y + dy
                               << " of platform pixel " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

bool inAny(const std::vector<Rect>& areas, int x, int y) {
    for (const Rect& r : areas)
        if (r.contains(x, y)) return true;
    return false;
}

TEST(DoubledCopy, AfterEachFrameTheHostShowsTheScreenAndOnlyChangesAreReported) {
    Screen screen(kWidth, kHeight, DisplayKind::Palette);
    setTestPalette(screen, 0x5A);
    Host host;
    DoubledCopy copy;
    std::vector<Rect> areas{{3, 2, 9, 4}};
    copy.copy(screen, host.words.data(), kPitch, areas);  // the first copy takes everything
    ASSERT_TRUE(showsScreen(host, screen));
    ASSERT_EQ(areas, std::vector<Rect>{screen.bounds()});

    std::mt19937 random(7);
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<uint8_t> before(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(screen.indexRow(y), kWidth, before.begin() + y * kWidth);
        // A few pixels change inside a larger dirty area, as a sprite's box.
        const int left = random() % kWidth, top = random() % kHeight;
        const Rect dirty{left, top, std::min(kWidth, left + 1 + int(random() % 20)),
                         std::min(kHeight, top + 1 + int(random() % 6))};
        for (int n = random() % 4; n > 0; --n)
            screen.indexRow(dirty.top +
                            random() % dirty.height())[dirty.left + random() % dirty.width()] =
                static_cast<uint8_t>(random());
        areas = {dirty, {-5, -5, 2, 2}};  // also one reaching off the screen
        copy.copy(screen, host.words.data(), kPitch, areas);
        ASSERT_TRUE(showsScreen(host, screen)) << "frame " << frame;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool changed = screen.indexRow(y)[x] != before[y * kWidth + x];
                if (changed) {
                    ASSERT_TRUE(inAny(areas, x, y)) << x << "," << y << " frame " << frame;
                }
            }
        for (const Rect& r : areas) {
            ASSERT_EQ(platform::intersect(r, screen.bounds()), r);
            // Its first and last groups of eight each hold a change.
            for (int edge : {r.left, r.right - 1}) {
                bool changedInGroup = false;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = edge & ~7; x < std::min(kWidth, (edge | 7) + 1); ++x)
                        changedInGroup |= screen.indexRow(y)[x] != before[y * kWidth + x];
                ASSERT_TRUE(changedInGroup) << "frame " << frame;
            }
        }
    }
}

TEST(DoubledCopy, ANewPaletteOrForgottenPixelsRewriteTheWholeScreen) {
    Screen screen(kWidth, kHeight, DisplayKind::Palette);
    setTestPalette(screen, 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) screen.indexRow(y)[x] = static_cast<uint8_t>(x * 7 + y);
    Host host;
    DoubledCopy copy;
    std::vector<Rect> areas;
    copy.copy(screen, host.words.data(), kPitch, areas);
    ASSERT_TRUE(showsScreen(host, screen));

    // The same indices in other colours: nothing compares different, and
    // yet every pixel must change.
    setTestPalette(screen, 0xC3);
    areas = {{0, 0, 1, 1}};
    copy.copy(screen, host.words.data(), kPitch, areas);
    EXPECT_TRUE(showsScreen(host, screen));

    host.clear();
    copy.forget();
    areas.clear();
    copy.copy(screen, host.words.data(), kPitch, areas);
    EXPECT_TRUE(showsScreen(host, screen));
    EXPECT_EQ(areas, std::vector<Rect>{screen.bounds()});

    // Other pixels (a remade surface) hold nothing of what was written.
    Host other;
    areas = {{4, 4, 5, 5}};
    copy.copy(screen, other.words.data(), kPitch, areas);
    EXPECT_TRUE(showsScreen(other, screen));

    // Nothing changed: nothing is reported.
    areas = {screen.bounds()};
    copy.copy(screen, other.words.data(), kPitch, areas);
    EXPECT_TRUE(areas.empty());
}

}  // namespace
