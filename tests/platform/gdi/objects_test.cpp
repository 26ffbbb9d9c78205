// Stock objects, brushes, FillRect and the device capabilities.
#include <gtest/gtest.h>

#include "gdi_fixture.h"

namespace {

using gdi_test::freshScreen;
using gdi_test::rgb;
using gdi_test::screenRgb;
using platform::DisplayKind;
using platform::Rect;

// Deleting a stock object reports success but has no effect, which the same handle value
// afterwards shows. Code may therefore delete whatever it was given without asking whether it is a
// stock object.
TEST(StockObjects, EveryStockObjectExistsAndNoneIsEverDeleted) {
    freshScreen(DisplayKind::Palette);
    for (int16_t index :
         {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
          BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
        const HGDIOBJ object = GetStockObject(index);
        EXPECT_TRUE(object) << index;
        EXPECT_TRUE(DeleteObject(object)) << index;
        EXPECT_EQ(GetStockObject(index).value, object.value) << index;
    }
    // 9 is the gap in the stock numbers between the pens and the fonts, so a plain check of the
    // range would not be enough to refuse it.
    for (int16_t unknown : {-1, 9, 99}) EXPECT_FALSE(GetStockObject(unknown)) << unknown;
}

TEST(StockObjects, SelectObjectSwapsObjectsOfOneKindAndRefusesOthers) {
    freshScreen(DisplayKind::Palette);
    const HDC dc = GetDC(HWND{});
    const HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // SelectObject returns what it replaces within the same kind, so the first call for each kind
    // reveals the default of a new context: white brush, black pen, system font.
    EXPECT_EQ(SelectObject(dc, black).value, GetStockObject(WHITE_BRUSH).value);
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)).value, GetStockObject(BLACK_PEN).value);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)).value,
              GetStockObject(SYSTEM_FONT).value);
    EXPECT_FALSE(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)));  // SelectPalette's job
    EXPECT_FALSE(SelectObject(dc, HGDIOBJ{}));
    EXPECT_FALSE(SelectObject(HDC{}, black));

    // A deleted brush leaves the context holding the stock default.
    const HBRUSH mine = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, mine);
    EXPECT_TRUE(DeleteObject(mine));
    EXPECT_FALSE(DeleteObject(mine));
    // The black brush was selected before the deleted one, yet the white brush comes back: the
    // context falls to the default and not to the earlier choice.
    EXPECT_EQ(SelectObject(dc, black).value, GetStockObject(WHITE_BRUSH).value);
    ReleaseDC(HWND{}, dc);
}

// One colour with what a palette screen shows for it; a true-colour screen is expected to show the
// colour itself.
struct FillCase {
    const char* what;
    COLORREF colour;
    uint32_t onPalette;  // the nearest system palette colour
};

TEST(FillRect, FillsWithTheBrushColourOrItsNearestSystemColour) {
    // The nearest colour is the one with the least sum of squared differences. RGB(240, 10, 20) is
    // 225 + 100 + 400 = 725 away from pure red. RGB(64, 64, 64) is 3 * 64 * 64 = 12288 from both
    // black and RGB(128, 128, 128), so the order of the entries decides.
    static const FillCase kCases[] = {
        {"white", RGB(255, 255, 255), rgb(255, 255, 255)},
        {"static grey", RGB(192, 192, 192), rgb(192, 192, 192)},
        {"near red", RGB(240, 10, 20), rgb(255, 0, 0)},
        {"desktop teal", RGB(0, 128, 128), rgb(0, 128, 128)},
        {"dark grey ties black and grey: black has the lower index", RGB(64, 64, 64), 0},
    };
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        for (const FillCase& c : kCases) {
            freshScreen(kind, 16, 8);
            const HDC dc = GetDC(HWND{});
            const HBRUSH brush = CreateSolidBrush(c.colour);
            // Covers columns 2 to 4 and rows 1 to 2. The checks below read two opposite corners of
            // that area and then pixels just right of it, below it and left of it, which keep the
            // 0 of a fresh screen.
            const RECT r{2, 1, 5, 3};
            EXPECT_EQ(FillRect(dc, &r, brush), 1);
            const uint32_t expected =
                kind == DisplayKind::Palette
                    ? c.onPalette
                    : rgb(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour));
            const platform::gdi::Screen& s = platform::gdi::screen();
            EXPECT_EQ(s.rgbAt(2, 1), expected) << c.what;
            EXPECT_EQ(s.rgbAt(4, 2), expected) << c.what;
            EXPECT_EQ(s.rgbAt(5, 2), 0u) << c.what;  // right and bottom edges are exclusive
            EXPECT_EQ(s.rgbAt(4, 3), 0u) << c.what;
            EXPECT_EQ(s.rgbAt(1, 1), 0u) << c.what;
            DeleteObject(brush);
            ReleaseDC(HWND{}, dc);
        }
    }
}

TEST(FillRect, ClipsToTheScreenAndMarksOnlyWhatItDrew) {
    platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, 16, 8);
    const HDC dc = GetDC(HWND{});
    // Empties the list of changed areas, so that what is taken later comes from the fills of this
    // test alone.
    s.takeDirty();
    // The sides are 64000 apart, more than a signed 16-bit number holds, so the clipping must not
    // work out the width in 16 bits.
    const RECT huge{-32000, -32000, 32000, 32000};
    EXPECT_EQ(FillRect(dc, &huge, GetStockObject(WHITE_BRUSH)), 1);
    for (uint32_t pixel : screenRgb(s.bounds())) ASSERT_EQ(pixel, rgb(255, 255, 255));
    // The mark is the clipped area, not the rectangle asked for. Taking it also empties the list,
    // which the hasDirty check further down depends on.
    EXPECT_EQ(s.takeDirty(), std::vector<Rect>{s.bounds()});

    // Right is less than left and bottom less than top: this counts as empty and is not turned
    // round into the area from 2 to 6.
    const RECT inverted{6, 6, 2, 2};
    const RECT outside{20, 0, 30, 8};
    FillRect(dc, &inverted, GetStockObject(BLACK_BRUSH));
    FillRect(dc, &outside, GetStockObject(BLACK_BRUSH));
    const RECT all{0, 0, 16, 8};
    FillRect(dc, &all, GetStockObject(NULL_BRUSH));
    for (uint32_t pixel : screenRgb(s.bounds())) ASSERT_EQ(pixel, rgb(255, 255, 255));
    EXPECT_FALSE(s.hasDirty());

    // From here on the calls fail for want of a usable brush, context or rectangle, and each
    // returns 0 where a fill returns 1.
    EXPECT_EQ(FillRect(dc, &all, HBRUSH{}), 0);
    EXPECT_EQ(FillRect(dc, &all, GetStockObject(BLACK_PEN)), 0);  // a pen is no brush
    EXPECT_EQ(FillRect(HDC{}, &all, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(FillRect(dc, nullptr, GetStockObject(BLACK_BRUSH)), 0);
    ReleaseDC(HWND{}, dc);
}

TEST(DeviceCaps, PaletteAndTrueColourDevicesReportTheirKind) {
    struct Case {
        int16_t index;
        int16_t palette;
        int16_t trueColour;
    };
    // The size rows are the same for both kinds since they come from the 800 by 600 screen made
    // below. With true colour there is no palette to count, so NUMCOLORS is -1 and the two palette
    // sizes are 0.
    static const Case kCases[] = {
        {NUMCOLORS, 20, -1}, {SIZEPALETTE, 256, 0}, {NUMRESERVED, 20, 0}, {BITSPIXEL, 8, 24},
        {PLANES, 1, 1},      {HORZRES, 800, 800},   {VERTRES, 600, 600},
    };
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        freshScreen(kind, 800, 600);
        const HDC dc = GetDC(HWND{});
        const bool palette = kind == DisplayKind::Palette;
        // RASTERCAPS is a set of flags, so only the palette bit is compared and other bits may be
        // set.
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, palette);
        for (const Case& c : kCases)
            EXPECT_EQ(GetDeviceCaps(dc, c.index), palette ? c.palette : c.trueColour)
                << "index " << c.index << (palette ? " palette" : " true colour");
        EXPECT_EQ(GetDeviceCaps(HDC{}, NUMCOLORS), 0);
        ReleaseDC(HWND{}, dc);
    }
}

TEST(DeviceCaps, TestOverridesHoldUntilTheNextReset) {
    freshScreen(DisplayKind::Palette);
    HDC dc = GetDC(HWND{});
    platform::testing::overrideDeviceCaps(NUMCOLORS, 300);
    // A second override of the same index replaces the first, and 0 is a value like any other: it
    // is reported as 0 and does not bring back the device's own 20.
    platform::testing::overrideDeviceCaps(NUMCOLORS, 0);
    platform::testing::overrideDeviceCaps(SIZEPALETTE, 300);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 0);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 300);
    // An index without an override still gives the real value.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
    freshScreen(DisplayKind::Palette);
    // The context is got anew, as the old one belongs to the screen from before the reset.
    dc = GetDC(HWND{});
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), 20);
    ReleaseDC(HWND{}, dc);
}

}  // namespace
