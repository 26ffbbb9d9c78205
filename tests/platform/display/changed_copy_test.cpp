// The copy into a host image that writes and shows only what changed (a
// true-colour screen), and the search for what changed that leaves the
// writing to the caller (a palette screen). A model reader takes from the
// image only the rectangles it is told to show, as the X server does; after
// every frame of sprite-like changes (dirty boxes larger than what changed
// in them, overlapping, over the edges) what it shows must be the screen, on
// both kinds of display.
#include "display/changed_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gdi/screen.h"
#include "support/test_palette.h"

namespace {

using platform::DisplayKind;
using platform::Rect;
using platform::display::ChangedCopy;
using platform::gdi::Screen;
using testing_support::setTestPalette;

// Rows that end inside a group of sixteen, and an image whose rows are
// longer than the screen's and start off a 64-byte line.
constexpr int kWidth = 53;
constexpr int kHeight = 19;
constexpr int kPitch = kWidth + 11;

struct Reader {
    std::vector<uint32_t> storage = std::vector<uint32_t>(kPitch * kHeight + 16, 0xDEAD);
    uint32_t* image = storage.data() + 3;
    std::vector<uint32_t> shown = std::vector<uint32_t>(kWidth * kHeight, 0xBEEF);

    // What the presenter writes itself for a palette screen.
    void write(const Screen& screen, const std::vector<Rect>& rects) {
        for (const Rect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) image[y * kPitch + x] = screen.rgbAt(x, y);
    }

    void show(const std::vector<Rect>& rects) {
        for (const Rect& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    shown[y * kWidth + x] = image[y * kPitch + x];
    }
};

::testing::AssertionResult showsScreen(const Reader& reader, const Screen& screen) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (reader.shown[y * kWidth + x] != screen.rgbAt(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// A frame as the presenter makes it of each kind of screen.
void present(ChangedCopy& copy, const Screen& screen, Reader& reader,
             const std::vector<Rect>& dirty, ChangedCopy::Scope scope, std::vector<Rect>& shown) {
    if (screen.hasPalette()) {
        copy.findChanges(screen, dirty, scope, shown);
        reader.write(screen, shown);
    } else {
        copy.copy(screen, reader.image, kPitch, dirty, scope, shown);
    }
}

void put(Screen& screen, int x, int y, uint32_t value) {
    if (screen.hasPalette())
        screen.indexRow(y)[x] = static_cast<uint8_t>(value);
    else
        screen.rgbRow(y)[x] = value & 0xFFFFFF;
}

// A box marked dirty in which only a few pixels change (none, at times),
// as a sprite's box of its old and new place mostly keeps what it held.
void moveSprite(Screen& screen, std::mt19937& random) {
    const int x = static_cast<int>(random() % (kWidth + 10)) - 5;
    const int y = static_cast<int>(random() % (kHeight + 6)) - 3;
    const Rect box = intersect(
        Rect{x, y, x + 4 + static_cast<int>(random() % 30), y + 2 + static_cast<int>(random() % 9)},
        screen.bounds());
    if (box.empty()) return;
    const int changes = static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i)
        put(screen, box.left + static_cast<int>(random() % box.width()),
            box.top + static_cast<int>(random() % box.height()), random());
    screen.markDirty(box);
}

TEST(ChangedCopy, WhatTheReaderShowsIsTheScreenAfterEveryFrame) {
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        SCOPED_TRACE(kind == DisplayKind::Palette ? "palette" : "true colour");
        Screen screen(kWidth, kHeight, kind);
        if (screen.hasPalette()) setTestPalette(screen, 0x5A);
        std::mt19937 random(7);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) put(screen, x, y, random() % 3);
        Reader reader;
        ChangedCopy copy(40);
        std::vector<Rect> dirty;
        std::vector<Rect> shown;
        screen.takeDirty(dirty);
        present(copy, screen, reader, dirty, ChangedCopy::Scope::Changes, shown);
        reader.show(shown);
        ASSERT_TRUE(showsScreen(reader, screen)) << "first frame";
        for (int frame = 0; frame < 300; ++frame) {
            const int sprites = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < sprites; ++i) moveSprite(screen, random);
            // A new palette changes every pixel's colour, not its index.
            if (frame == 150 && screen.hasPalette()) setTestPalette(screen, 0x33);
            screen.takeDirty(dirty);
            present(copy, screen, reader, dirty, ChangedCopy::Scope::Changes, shown);
            for (const Rect& r : shown) ASSERT_EQ(intersect(r, screen.bounds()), r);
            reader.show(shown);
            ASSERT_TRUE(showsScreen(reader, screen)) << "frame " << frame;
        }
        // The reader lost its picture (a window exposed): everything again.
        std::fill(reader.shown.begin(), reader.shown.end(), 0);
        present(copy, screen, reader, {}, ChangedCopy::Scope::Everything, shown);
        reader.show(shown);
        EXPECT_TRUE(showsScreen(reader, screen)) << "after everything was asked for";
    }
}

// A box drawn again as it was changes nothing, and nothing is shown for it.
TEST(ChangedCopy, ShowsNothingForADirtyAreaThatHoldsWhatItHeld) {
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        Screen screen(kWidth, kHeight, kind);
        Reader reader;
        ChangedCopy copy(40);
        std::vector<Rect> shown;
        present(copy, screen, reader, {}, ChangedCopy::Scope::Everything, shown);
        put(screen, 20, 5, 9);
        present(copy, screen, reader, {Rect{0, 0, kWidth, kHeight}}, ChangedCopy::Scope::Changes,
                shown);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].contains(20, 5));
        EXPECT_EQ(shown[0].height(), 1);
        present(copy, screen, reader, {Rect{0, 0, kWidth, kHeight}}, ChangedCopy::Scope::Changes,
                shown);
        EXPECT_TRUE(shown.empty());
    }
}

}  // namespace
