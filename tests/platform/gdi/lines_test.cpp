// Pens, lines and polygons, the mapping calls that place them, and
// InvertRect on both kinds of display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_fixture.h"
#include "support/screen_text.h"

namespace {

using gdi_test::freshScreen;
using platform::DisplayKind;

// The screen's pixels of the area (0, 0) to (width, height): '#' black,
// '.' white, '?' anything else.
std::vector<std::string> picture(int width, int height) {
    return testing_support::screenText(platform::Rect{0, 0, width, height}, 0xFFFFFF);
}

// A white true-colour screen and a context of all of it.
HDC whiteScreen(int width, int height) {
    // freshScreen comes first because the context is then got for the new screen; calling GetDC
    // before it would give a context of the old one.
    freshScreen(DisplayKind::TrueColor, width, height);
    const HDC dc = GetDC(HWND{});
    const RECT all{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    // A fresh screen starts black (objects_test.cpp finds 0 in the pixels it did not fill), so the
    // white that picture() shows as '.' has to be painted here.
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    return dc;
}

TEST(Lines, EachLineCoversThePixelsNearestToItAndLeavesItsEndOut) {
    struct Case {
        const char* what;
        POINT from;
        POINT to;
        std::vector<std::string> expected;
    };
    // Each picture is the expected screen row by row. In the shallow case y is x / 4: at x = 2
    // that is 0.5 and goes to row 0, at x = 3 it is 0.75 and goes to row 1, and (4, 1) is the end
    // left out. Drawn leftward, the horizontal line keeps x = 6 and loses x = 1 instead.
    static const Case kCases[] = {
        {"horizontal", {1, 1}, {6, 1}, {"........", ".#####..", "........"}},
        {"horizontal, drawn leftward", {6, 1}, {1, 1}, {"........", "..#####.", "........"}},
        {"vertical", {2, 0}, {2, 3}, {"..#.....", "..#.....", "..#.....", "........"}},
        {"diagonal", {0, 0}, {3, 3}, {"#.......", ".#......", "..#.....", "........"}},
        {"shallow: a half goes to the smaller y",
         {0, 0},
         {4, 1},
         {"###.....", "...#....", "........"}},
        {"steep: a half goes to the smaller x",
         {1, 0},
         {2, 4},
         {".#......", ".#......", ".#......", "..#.....", "........"}},
        {"of no length: nothing", {3, 1}, {3, 1}, {"........", "........"}},
    };
    for (const Case& c : kCases) {
        // The screen is exactly as high as the expected picture, so the blank rows given in a case
        // also prove that nothing was drawn there.
        const int height = static_cast<int>(c.expected.size());
        const HDC dc = whiteScreen(8, height);
        MoveTo(dc, c.from.x, c.from.y);
        EXPECT_TRUE(LineTo(dc, c.to.x, c.to.y));
        EXPECT_EQ(picture(8, height), c.expected) << c.what;
        // MoveTo returns the position it replaces, x in the low word and y in the high word, so it
        // serves here to read where LineTo stopped.
        EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(c.to.x, c.to.y)))
            << c.what << ": the end becomes the current position";
        ReleaseDC(HWND{}, dc);
    }
}

TEST(Lines, ALineDrawnBackCoversTheSamePixelsApartFromItsEnds) {
    // The longer side of each line is 7 or 9 steps, an odd number, so no point falls exactly
    // halfway between two pixels. Halves are the business of the shallow and steep cases above.
    static const POINT kEnds[][2] = {
        {{0, 0}, {9, 3}}, {{1, 7}, {8, 0}}, {{2, 1}, {5, 8}}, {{0, 4}, {9, 5}}, {{9, 0}, {0, 2}}};
    for (const auto& ends : kEnds) {
        const POINT a = ends[0], b = ends[1];
        HDC dc = whiteScreen(10, 9);
        MoveTo(dc, a.x, a.y);
        LineTo(dc, b.x, b.y);
        MoveTo(dc, b.x, b.y);
        LineTo(dc, b.x + 1, b.y);  // the end pixel, which the line left out
        const auto forward = picture(10, 9);
        ReleaseDC(HWND{}, dc);

        // The second picture starts from a new white screen; drawn over the first, it would hide
        // any pixel that the way back missed.
        dc = whiteScreen(10, 9);
        MoveTo(dc, b.x, b.y);
        LineTo(dc, a.x, a.y);
        MoveTo(dc, a.x, a.y);
        // This adds the pixel at a, which the way back left out, so both pictures hold the whole
        // line with both ends. For a = (9, 0) the target x = 10 is off the screen, which does not
        // matter as an end is not drawn.
        LineTo(dc, a.x + 1, a.y);
        EXPECT_EQ(picture(10, 9), forward) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        ReleaseDC(HWND{}, dc);
    }
}

TEST(Lines, PensAreSolidOrNullAndALineStaysInsideTheScreen) {
    EXPECT_EQ(CreatePen(PS_SOLID, 2, RGB(0, 0, 0)), HPEN{}) << "wide pens are not drawn";
    EXPECT_EQ(CreatePen(1 /* PS_DASH */, 1, RGB(0, 0, 0)), HPEN{});

    const HDC dc = whiteScreen(6, 3);
    const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    ASSERT_NE(red, HPEN{});
    // The previous pen is kept so that it can be put back before the red one is deleted.
    const HGDIOBJ old = SelectObject(dc, red);
    MoveTo(dc, -5, 1);
    LineTo(dc, 20, 1);
    // RGB() keeps red in the low byte while rgbAt gives it in the high one, hence 0xFF0000 for
    // RGB(255, 0, 0). Both ends of the line lie off the screen, so all six columns must be red.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(platform::gdi::screen().rgbAt(x, 1), 0xFF0000u) << x;

    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 5, 0);
    // Only row 0 is compared, since row 1 still holds the red line and would show as '?'.
    EXPECT_EQ(picture(6, 1), std::vector<std::string>{"......"}) << "a null pen draws nothing";
    EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(5, 0))) << "but it moves";

    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(red));
    ReleaseDC(HWND{}, dc);
}

TEST(Polygons, AreFilledByTheBrushAndOutlinedByThePen) {
    // The slanted sides move one pixel per row, so the rows are easy to work out: at y = 3 they
    // stand at x = 5 and x = 9, and the fill covers 5 to 8. At the apex both are at 7, which
    // leaves row 1 empty.
    static const POINT kTriangle[] = {{7, 1}, {3, 5}, {11, 5}};
    HDC dc = whiteScreen(14, 7);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Without a pen only the fill shows; the default black pen would cover the edges under test.
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Polygon(dc, kTriangle, 3));
    // The fill alone leaves the right and bottom edges to the pen.
    EXPECT_EQ(picture(14, 7), (std::vector<std::string>{
                                  "..............",
                                  "..............",
                                  "......##......",
                                  ".....####.....",
                                  "....######....",
                                  "..............",
                                  "..............",
                              }));
    // The outline is drawn over the fill from above, so the second picture is both together. Only
    // three points are given: the right side, from (11, 5) back to (7, 1), is there because
    // Polygon closes the figure itself.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // A position other than the origin, and not a corner of the triangle, so that any move made by
    // Polygon would show below.
    MoveTo(dc, 1, 6);
    Polygon(dc, kTriangle, 3);
    EXPECT_EQ(picture(14, 7), (std::vector<std::string>{
                                  "..............",
                                  ".......#......",
                                  "......###.....",
                                  ".....#####....",
                                  "....#######...",
                                  "...#########..",
                                  "..............",
                              }));
    EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(1, 6)))
        << "a polygon leaves the current position alone";
    EXPECT_FALSE(Polygon(dc, kTriangle, 1));
    ReleaseDC(HWND{}, dc);
}

TEST(Polygons, ARectangleFillsWhatFillRectFillsAndAlternateLeavesHolesOpen) {
    HDC dc = whiteScreen(8, 6);
    const RECT box{2, 1, 6, 4};
    FillRect(dc, &box, GetStockObject(BLACK_BRUSH));
    const auto byFillRect = picture(8, 6);
    ReleaseDC(HWND{}, dc);
    dc = whiteScreen(8, 6);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    // The corners use the same right and bottom values as the RECT; since a fill leaves those
    // edges out, both ways cover columns 2 to 5 and rows 1 to 3.
    static const POINT kBox[] = {{2, 1}, {6, 1}, {6, 4}, {2, 4}};
    Polygon(dc, kBox, 4);
    EXPECT_EQ(picture(8, 6), byFillRect);
    ReleaseDC(HWND{}, dc);

    // A square inside a square, both the same way round: the inner one
    // crosses every row twice more, so by the even-odd rule it stays empty.
    dc = whiteScreen(9, 9);
    // A newly got context holds the white brush and the black pen again, so both choices must be
    // repeated after each GetDC.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    // Ten points make one path: round the outer square, across to (2, 2), round the inner one, and
    // back to (0, 0) on closing. The way across and the way back coincide, so their crossings
    // cancel out. Row 3 is crossed at 0, 2, 6 and 8, which fills 0 to 1 and 6 to 7.
    static const POINT kFrame[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0},
                                   {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    Polygon(dc, kFrame, 10);
    EXPECT_EQ(picture(9, 9), (std::vector<std::string>{
                                 "########.",
                                 "########.",
                                 "##....##.",
                                 "##....##.",
                                 "##....##.",
                                 "##....##.",
                                 "########.",
                                 "########.",
                                 ".........",
                             }));
    ReleaseDC(HWND{}, dc);
}

TEST(Mapping, TheAnisotropicModeStretchesTheWindowExtentOverTheViewport) {
    const HDC dc = whiteScreen(34, 20);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(SetWindowExt(dc, 15, 15), 0u) << "MM_TEXT keeps its extents";
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    // The setters return the previous value, so 0 here is the old origin (0, 0) and no failure,
    // unlike the 0 from the refused extents.
    EXPECT_EQ(SetViewportOrg(dc, 2, 3), 0u);
    EXPECT_EQ(SetViewportExt(dc, 30, 15), static_cast<DWORD>(MAKELONG(1, 1)));
    EXPECT_EQ(SetWindowExt(dc, 15, 15), static_cast<DWORD>(MAKELONG(1, 1)));
    // The refusal must also leave the 30 by 15 extent in force, or the line below would not come
    // out doubled.
    EXPECT_EQ(SetViewportExt(dc, 0, 5), 0u) << "a zero extent is refused";
    EXPECT_EQ(SetMapMode(dc, 3 /* MM_LOMETRIC */), 0) << "not a mode of this platform";
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);

    // x doubles, y stays; the end (15, 7) lands on device (32, 10), left out.
    MoveTo(dc, 0, 7);
    // Device x is 2 + x * 30 / 15 and device y is 3 + y * 15 / 15, so the line runs from (2, 10)
    // and covers columns 2 to 31.
    LineTo(dc, 15, 7);
    const auto rows = picture(34, 20);
    EXPECT_EQ(rows[10], ".." + std::string(30, '#') + "..");
    for (int y = 0; y < 20; ++y)
        if (y != 10) {
            EXPECT_EQ(rows[y], std::string(34, '.')) << y;
        }

    // Back in MM_TEXT the extents are 1:1 again, also for a later switch.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ANISOTROPIC);
    // The next call returns the extent it replaces: 1 by 1 shows that the trip through MM_TEXT
    // dropped the 15 by 15 set before.
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_EQ(SetWindowExt(dc, 4, 4), static_cast<DWORD>(MAKELONG(1, 1)));
    EXPECT_EQ(SetWindowOrg(dc, 1, 1), 0u);
    EXPECT_EQ(SetWindowOrg(dc, 0, 0), static_cast<DWORD>(MAKELONG(1, 1)));
    ReleaseDC(HWND{}, dc);
}

class InvertRectOn : public ::testing::TestWithParam<DisplayKind> {};

TEST_P(InvertRectOn, InvertsOnlyTheRectangleAndTwiceRestoresEveryByte) {
    freshScreen(GetParam(), 16, 16);
    platform::gdi::Screen& s = platform::gdi::screen();
    // Every pixel different, so a byte that is not restored shows.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A palette screen holds one index byte per pixel, and 16 by 16 pixels use each of the
            // 256 values once. In true colour the products for 254 and 255 pass 24 bits and are
            // cut, but as the factor is odd they still differ from all the others.
            if (s.hasPalette())
                s.indexRow(y)[x] = static_cast<uint8_t>(y * 16 + x);
            else
                s.rgbRow(y)[x] = static_cast<uint32_t>((y * 16 + x) * 0x010307) & 0xFFFFFF;
        }
    // Reads the raw stored values, indices or colours, and not what they look like: two palette
    // entries may share a colour, which would hide a wrong index.
    const auto bytesOf = [&s] {
        std::vector<uint32_t> out;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                out.push_back(s.hasPalette() ? s.indexRow(y)[x] : s.rgbRow(y)[x]);
        return out;
    };
    const auto before = bytesOf();
    const HDC dc = GetDC(HWND{});
    SetViewportOrg(dc, 1, 2);
    const RECT r{2, 3, 12, 9};  // device 3..12, 5..10
    InvertRect(dc, &r);
    const auto once = bytesOf();
    // The complement of a 32-bit value also sets the bits above the pixel, so they are masked off.
    // On the palette screen it is the index that is inverted: pixel (3, 5) goes from 0x53 to 0xAC.
    const uint32_t mask = s.hasPalette() ? 0xFF : 0xFFFFFF;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 5 && y < 11;
            const size_t i = static_cast<size_t>(y * 16 + x);
            EXPECT_EQ(once[i], inside ? (~before[i] & mask) : before[i]) << x << "," << y;
        }
    InvertRect(dc, &r);
    EXPECT_EQ(bytesOf(), before);
    ReleaseDC(HWND{}, dc);
}

// A TEST_P body runs only for the values listed here, so a further kind of display has to be added
// to this list to be tested.
INSTANTIATE_TEST_SUITE_P(BothDisplays, InvertRectOn,
                         ::testing::Values(DisplayKind::Palette, DisplayKind::TrueColor));

}  // namespace
