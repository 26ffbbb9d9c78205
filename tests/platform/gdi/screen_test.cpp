// The screen: its starting system palette, RGB read-back on both device
// kinds, dirty-area bookkeeping and PNG snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gdi_fixture.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace {

using gdi_test::freshScreen;
using gdi_test::rgb;
using platform::DisplayKind;
using platform::Rect;

// Each test takes its screen from freshScreen, puts pixels straight into its rows, and checks what
// the screen gives back. Rows are reached through indexRow on the palette device and rgbRow on the
// true-colour one, and the pixels come back as RGB through rgbAt, readRgb, readRgbForHost or a PNG
// file. The system palette links the two ends: an index has no colour until it is looked up there,
// so a change of palette changes the picture without touching a pixel. Tests of dirty areas call
// takeDirty before they act, so that what is left afterwards comes from their own steps.
TEST(Screen, SystemPaletteStartsWithTheStaticColoursAndBlackBetween) {
    const platform::gdi::Screen& s = freshScreen(DisplayKind::Palette);
    struct Expected {
        int index;
        uint32_t colour;
    };
    static const Expected kStatic[] = {
        {0, rgb(0, 0, 0)},         {1, rgb(128, 0, 0)},       {2, rgb(0, 128, 0)},
        {3, rgb(128, 128, 0)},     {4, rgb(0, 0, 128)},       {5, rgb(128, 0, 128)},
        {6, rgb(0, 128, 128)},     {7, rgb(192, 192, 192)},   {8, rgb(192, 220, 192)},
        {9, rgb(166, 202, 240)},   {246, rgb(255, 251, 240)}, {247, rgb(160, 160, 164)},
        {248, rgb(128, 128, 128)}, {249, rgb(255, 0, 0)},     {250, rgb(0, 255, 0)},
        {251, rgb(255, 255, 0)},   {252, rgb(0, 0, 255)},     {253, rgb(255, 0, 255)},
        {254, rgb(0, 255, 255)},   {255, rgb(255, 255, 255)},
    };
    for (const Expected& e : kStatic)
        EXPECT_EQ(s.paletteRgb()[e.index], e.colour) << "entry " << e.index;
    // Entries 10 to 245 are the 236 between the two static blocks of ten; they must be black, not
    // left over from an earlier palette.
    for (int i = 10; i < 246; ++i) EXPECT_EQ(s.paletteRgb()[i], 0u) << "entry " << i;
}

TEST(Screen, ReadsRgbOnBothDeviceKindsAndLeavesWhatIsOffScreenUntouched) {
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        platform::gdi::Screen& s = freshScreen(kind, 8, 4);
        // The palette device stores an index and the true-colour device the colour itself. Index
        // 249 is (255, 0, 0) in the starting palette, so the same expectations serve both kinds.
        if (kind == DisplayKind::Palette)
            s.indexRow(1)[2] = 249;  // static red
        else
            s.rgbRow(1)[2] = rgb(255, 0, 0);
        EXPECT_EQ(s.rgbAt(2, 1), rgb(255, 0, 0));
        EXPECT_EQ(s.rgbAt(3, 1), 0u);
        // A point off the screen reads as 0, the same as black, so rgbAt alone cannot tell the two
        // apart.
        EXPECT_EQ(s.rgbAt(-1, 0), 0u);

        // A 3x3 read reaching one column and row past the top-left corner.
        std::vector<uint32_t> out(9, 0xABCDEF);
        // The right and bottom of a Rect are exclusive, so this is 3 by 3, and out[row * 3 +
        // column] stands for screen (column - 1, row - 1). The first row and column therefore keep
        // the filler.
        s.readRgb(Rect{-1, -1, 2, 2}, out.data(), 3);
        EXPECT_EQ(out[0], 0xABCDEFu);  // off screen: not written
        EXPECT_EQ(out[4], 0u);         // screen (0, 0)
        // This area lies wholly on the 8 by 4 screen and starts at column 1, so row 1, column 1 of
        // the output is screen (2, 1), the red pixel.
        s.readRgb(Rect{1, 0, 4, 3}, out.data(), 3);
        EXPECT_EQ(out[3 * 1 + 1], rgb(255, 0, 0));  // screen (2, 1)
    }
}

// The copy into a window's image writes whole 64-byte lines its own way (a
// palette screen's rows of 64 pixels or more, where the processor can, 64 at
// a time) and the ends of rows as usual: wherever an area starts and ends
// against the lines, it must write what readRgb writes, and nothing else.
TEST(Screen, ReadForTheHostWritesWhatReadRgbWritesWhereverTheLinesFall) {
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        platform::gdi::Screen& s = freshScreen(kind, 200, 5);
        if (kind == DisplayKind::Palette) {
            // Red alone makes the 256 entries distinct, so a pixel looked up through the wrong
            // index shows. Blue wraps at a byte: entry 37 gives 259, stored as 3.
            PALETTEENTRY* entries = s.systemPaletteForUpdate();
            for (int i = 0; i < 256; ++i)
                entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                              static_cast<uint8_t>(i * 7), 0};
        }
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                // The last term shifts the pattern at each block of 64 pixels: in row 0, x = 0
                // gives 0 and x = 64 gives 832 + 101 = 933, stored as 165. A block written in
                // another's place is then noticed.
                if (kind == DisplayKind::Palette)
                    s.indexRow(y)[x] = static_cast<uint8_t>(x * 13 + y * 31 + (x >> 6) * 101);
                else
                    s.rgbRow(y)[x] = static_cast<uint32_t>(x * 0x010203 + y * 0x300000);
            }
        // Thirteen lines exactly, so each row of an area begins at the same place in a line as the
        // row above, and the offset alone decides which place that is.
        constexpr int kPitch = 208;  // pixels: 832 bytes, a whole number of lines
        // Rows long enough for 64 at a time once and twice, with the ends of
        // rows before and after.
        const Rect areas[] = {{0, 0, 1, 1},    {0, 0, 15, 2},  {0, 0, 16, 2},   {0, 0, 17, 3},
                              {3, 1, 50, 4},   {0, 0, 70, 5},  {-4, -1, 40, 2}, {60, 3, 90, 9},
                              {0, 0, 64, 1},   {0, 0, 128, 2}, {5, 1, 200, 5},  {17, 0, 160, 3},
                              {130, 2, 260, 4}};
        for (const Rect& area : areas)
            for (int offset : {0, 1, 7, 15}) {  // where the area starts in a line
                // Six rows, because the tallest area, 60,3 to 90,9, is six high. Its last four
                // rows are below the 5-row screen and must stay unwritten.
                alignas(64) uint32_t want[kPitch * 6];
                alignas(64) uint32_t got[kPitch * 6];
                std::fill(std::begin(want), std::end(want), 0xABCDEF);
                std::fill(std::begin(got), std::end(got), 0xABCDEF);
                s.readRgb(area, want + offset, kPitch);
                s.readRgbForHost(area, got + offset, kPitch);
                // The whole buffers are compared, with the space before the offset and between
                // rows, so a write outside the area fails as surely as a wrong colour inside it.
                EXPECT_TRUE(std::equal(std::begin(want), std::end(want), std::begin(got)))
                    << "area " << area.left << "," << area.top << " " << area.right << ","
                    << area.bottom << " at " << offset
                    << (kind == DisplayKind::Palette ? " palette" : " true colour");
            }
    }
}

// The colour lookup is made again for each new palette, whichever way the
// screen is read: read back after a change, it shows the new colours.
TEST(Screen, ReadBackShowsEachNewPalette) {
    platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, 256, 1);
    // One pixel for each index, so that reading this single row reads the whole palette.
    for (int x = 0; x < 256; ++x) s.indexRow(0)[x] = static_cast<uint8_t>(x);
    for (int round = 0; round < 3; ++round) {
        // The colours are written through the pointer after the call has returned. A lookup built
        // inside the call would miss them, so it has to be made later, at the next read.
        PALETTEENTRY* entries = s.systemPaletteForUpdate();
        // Green is the round number, so all 256 colours differ from those of the round before and
        // a stale lookup fails at the first pixel.
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<uint8_t>(i + round * 40), static_cast<uint8_t>(round),
                          static_cast<uint8_t>(255 - i), 0};
        std::vector<uint32_t> plain(256);
        alignas(64) uint32_t forHost[256];
        s.readRgb(s.bounds(), plain.data(), 256);
        s.readRgbForHost(s.bounds(), forHost, 256);
        for (int i = 0; i < 256; ++i) {
            const uint32_t want = rgb(static_cast<uint8_t>(i + round * 40),
                                      static_cast<uint8_t>(round), static_cast<uint8_t>(255 - i));
            ASSERT_EQ(plain[i], want) << "index " << i << ", palette " << round;
            ASSERT_EQ(forHost[i], want) << "index " << i << ", palette " << round;
        }
    }
}

TEST(Screen, SystemPaletteUpdateBumpsTheGenerationAndDirtiesEverything) {
    platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, 32, 16);
    // Empties the list, so that the rectangle found at the end can come only from the palette
    // update.
    s.takeDirty();
    const uint32_t before = s.paletteGeneration();
    // One entry changes, yet the whole screen is expected dirty: the pointer gives access to the
    // full palette, and pixels anywhere may use the entry.
    s.systemPaletteForUpdate()[10] = PALETTEENTRY{1, 2, 3, 0};
    EXPECT_NE(s.paletteGeneration(), before);
    EXPECT_EQ(s.paletteRgb()[10], rgb(1, 2, 3));
    EXPECT_EQ(s.takeDirty(), std::vector<Rect>{s.bounds()});
}

TEST(ScreenDirty, MergesWhatMeetsWhenTheBoxCostsNoMoreAndKeepsTheRestApart) {
    struct Case {
        const char* what;
        std::vector<Rect> marked;
        std::vector<Rect> expected;
    };
    // The box is weighed against the sum of the two areas. Overlapping: 150 against 200, merged.
    // Side by side: 200 against 200, still merged. Corner to corner: 400 against 200, kept apart.
    // In the three-area case the last one fills the gap, and the merged area must then be tried
    // against the remaining one to reach 30 by 10.
    const std::vector<Case> cases = {
        {"overlapping", {{0, 0, 10, 10}, {5, 0, 15, 10}}, {{0, 0, 15, 10}}},
        {"touching side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"contained", {{0, 0, 20, 20}, {5, 5, 6, 6}}, {{0, 0, 20, 20}}},
        {"far apart", {{0, 0, 4, 4}, {30, 30, 34, 34}}, {{0, 0, 4, 4}, {30, 30, 34, 34}}},
        {"touching at a corner only, the box would double the area",
         {{0, 0, 10, 10}, {10, 10, 20, 20}},
         {{0, 0, 10, 10}, {10, 10, 20, 20}}},
        {"a third area joins the first two once they have merged",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}},
         {{0, 0, 30, 10}}},
        {"clipped to the screen",
         {{-5, -5, 5, 5}, {90, 0, 200, 3}},
         {{0, 0, 5, 5}, {90, 0, 100, 3}}},
        {"off screen or empty", {{200, 0, 300, 10}, {3, 3, 3, 9}}, {}},
    };
    for (const Case& c : cases) {
        platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, 100, 50);
        s.takeDirty();
        for (const Rect& r : c.marked) s.markDirty(r);
        // The lists are compared in order, so areas that stay apart must come back in the order
        // they were marked.
        EXPECT_EQ(s.takeDirty(), c.expected) << c.what;
        EXPECT_FALSE(s.hasDirty()) << c.what;
    }
}

TEST(ScreenDirty, ManySeparateAreasCollapseIntoTheirBoundingBox) {
    platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, 400, 400);
    s.takeDirty();
    // A 10 by 10 grid of 2 by 2 areas, 40 pixels apart, so no two of them meet and none can merge
    // for touching.
    for (int i = 0; i < 100; ++i) {
        const int x = (i % 10) * 40;
        const int y = (i / 10) * 40;
        s.markDirty(Rect{x, y, x + 2, y + 2});
    }
    const std::vector<Rect> dirty = s.takeDirty();
    // The list may hold at most 64 areas; how far it has collapsed below that is left open, and
    // the test checks the box around what remains.
    ASSERT_LE(dirty.size(), 64u);
    Rect box;
    for (const Rect& r : dirty) box = platform::boundingBox(box, r);
    // The last area starts at 9 * 40 = 360 and is 2 wide, hence 362. Collapsing may neither lose
    // an outer area nor reach beyond it.
    EXPECT_EQ(box, (Rect{0, 0, 362, 362}));
}

TEST(ScreenSnapshot, WritesTheScreenAsRgbPng) {
    testing_support::TempDir dir;
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        platform::gdi::Screen& s = freshScreen(kind, 5, 3);
        if (kind == DisplayKind::Palette) {
            // Static white and static blue in opposite corners: a picture written upside down or
            // mirrored would have black at (0, 0).
            s.indexRow(0)[0] = 255;
            s.indexRow(2)[4] = 252;
        } else {
            s.rgbRow(0)[0] = rgb(255, 255, 255);
            s.rgbRow(2)[4] = rgb(0, 0, 255);
        }
        const std::string path = dir.file("shot.png");
        ASSERT_TRUE(platform::gdi::writeSnapshot(s, path.c_str()));
        const testing_support::Picture shot = testing_support::readPicture(path);
        ASSERT_EQ(shot.width, 5);
        ASSERT_EQ(shot.height, 3);
        EXPECT_EQ(shot.at(0, 0), rgb(255, 255, 255));
        EXPECT_EQ(shot.at(1, 0), 0u);
        // White reads the same with red and blue exchanged, so it is this pixel that proves the
        // channel order.
        EXPECT_EQ(shot.at(4, 2), rgb(0, 0, 255));
    }
}

TEST(ScreenSnapshot, AnUnwritablePathFailsAndLeavesNoFile) {
    testing_support::TempDir dir;
    const platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, 4, 4);
    // The directory "missing" is not created beforehand, so the file cannot be opened.
    const std::string path = dir.file("missing/shot.png");
    EXPECT_FALSE(platform::gdi::writeSnapshot(s, path.c_str()));
    EXPECT_FALSE(platform::gdi::writeSnapshot(s, ""));
    // The directory must be empty altogether, so the failed call may not create "missing" on the
    // way either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
