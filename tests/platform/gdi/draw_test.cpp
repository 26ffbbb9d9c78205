// The drawing core: the one logical-to-device transform, the span rules of
// both pixel formats, and memory surfaces drawn through the same code as the
// screen.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/dc.h"
#include "gdi/draw.h"
#include "gdi/spans.h"
#include "gdi/surface.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::freshScreen;
using gdi_test::rgb;
using gdi_test::TestDib;
using platform::DisplayKind;
using platform::Rect;
using platform::gdi::DcAttributes;
using platform::gdi::DeviceContext;
using platform::gdi::DevicePoint;
using platform::gdi::MapMode;
using platform::gdi::PixelFormat;
using platform::gdi::Surface;

// Tests the drawing core from the bottom up: the mapping of logical points, the span rules that
// write pixels, glyph cells cut by a clip, and whole fills and pictures on memory surfaces.
// `contextWith` fills in a bare context for the mapping tests, with its corner fixed at (100, 50)
// so that the context's origin shows in the results. The tests that draw open a context or build a
// surface first and read the pixels back. A palette surface takes its colours from the screen when
// it is built, so the screen has to be reset before it.
DeviceContext contextWith(MapMode mode, POINT windowOrigin, POINT viewportOrigin,
                          platform::gdi::Extent windowExtent,
                          platform::gdi::Extent viewportExtent) {
    DeviceContext d;
    d.originX = 100;  // the client area's corner on the screen
    d.originY = 50;
    DcAttributes& a = d.attributes;
    a.mapMode = mode;
    a.windowOrigin = windowOrigin;
    a.viewportOrigin = viewportOrigin;
    a.windowExtent = windowExtent;
    a.viewportExtent = viewportExtent;
    return d;
}

TEST(Transform, LogicalPointsLandWhereTheMappingSays) {
    struct Case {
        const char* what;
        MapMode mode;
        POINT windowOrigin;
        POINT viewportOrigin;
        platform::gdi::Extent windowExtent;
        platform::gdi::Extent viewportExtent;
        POINT logical;
        DevicePoint device;
    };
    // Device = context origin + viewport origin + (logical - window origin) * viewport extent /
    // window extent, with the factor left out in text mode. In the per-axis case x is 100 + 5 * 6
    // / 2 = 115 and y is 50 + 8 * 2 / 4 = 54. In the isotropic case y is 50 + 1 + (5 - 10) * 20 /
    // 10 = 41. For halves, -1.5 becomes -2 and 1.5 becomes 2, giving 98 and 52.
    static const Case kCases[] = {
        {"text: the context's origin only",
         MapMode::Text,
         {0, 0},
         {0, 0},
         {1, 1},
         {1, 1},
         {3, -4},
         {103, 46}},
        {"text: both origins move it",
         MapMode::Text,
         {10, 20},
         {5, 6},
         {1, 1},
         {1, 1},
         {10, 20},
         {105, 56}},
        {"text: the extents do not count",
         MapMode::Text,
         {0, 0},
         {0, 0},
         {1, 1},
         {4, 3},
         {2, 2},
         {102, 52}},
        {"anisotropic: scaled per axis",
         MapMode::Anisotropic,
         {0, 0},
         {0, 0},
         {2, 4},
         {6, 2},
         {5, 8},
         {115, 54}},
        {"anisotropic: halves round away from zero",
         MapMode::Anisotropic,
         {0, 0},
         {0, 0},
         {2, 2},
         {1, 1},
         {-3, 3},
         {98, 52}},
        {"anisotropic: a flipped axis",
         MapMode::Anisotropic,
         {0, 0},
         {0, 10},
         {1, 1},
         {1, -1},
         {4, 3},
         {104, 57}},
        {"isotropic: origins before and after scaling",
         MapMode::Isotropic,
         {10, 10},
         {1, 1},
         {10, 10},
         {20, 20},
         {15, 5},
         {111, 41}},
    };
    for (const Case& c : kCases) {
        const DeviceContext d =
            contextWith(c.mode, c.windowOrigin, c.viewportOrigin, c.windowExtent, c.viewportExtent);
        EXPECT_EQ(platform::gdi::toDevice(d, c.logical.x, c.logical.y), c.device) << c.what;
    }
}

TEST(Transform, RectanglesCoverTheSamePixelsWhenAnAxisIsFlippedAndEmptyOnesStayEmpty) {
    const DeviceContext flipped =
        contextWith(MapMode::Anisotropic, {0, 0}, {0, 0}, {1, 1}, {-1, -1});
    // Both extents of -1 mirror the edges: x 2 and 6 become 98 and 94, y 3 and 8 become 47 and 42.
    // The result puts the smaller edge first and keeps the size of 4 by 5.
    EXPECT_EQ(platform::gdi::toDevice(flipped, RECT{2, 3, 6, 8}), (Rect{94, 42, 98, 47}));
    // Mirroring turns left 6 and right 2 into 94 and 98, which looks like a proper rectangle, so
    // emptiness has to be decided from the logical edges, before they are put in order.
    EXPECT_TRUE(platform::gdi::toDevice(flipped, RECT{6, 3, 2, 8}).empty());

    const DeviceContext text = contextWith(MapMode::Text, {0, 0}, {0, 0}, {1, 1}, {1, 1});
    EXPECT_EQ(platform::gdi::toDevice(text, RECT{2, 3, 6, 8}), (Rect{102, 53, 106, 58}));
    EXPECT_TRUE(platform::gdi::toDevice(text, RECT{6, 3, 2, 8}).empty());
}

TEST(Transform, DrawingCallsFollowTheContextsOrigins) {
    freshScreen(DisplayKind::TrueColor, 16, 8);
    const HDC dc = GetDC(HWND{});
    // Set straight in the open context, so both calls below have to read the origin when they
    // draw: the fill at (0, 0) lands on (4, 2), the picture at (1, 0) on (5, 2).
    platform::gdi::findDc(dc)->attributes.viewportOrigin = POINT{4, 2};
    const RECT one{0, 0, 1, 1};
    FillRect(dc, &one, GetStockObject(WHITE_BRUSH));
    TestDib dib(1, 1);
    dib.setColour(0, 255, 0, 0);
    StretchDIBits(dc, 1, 0, 1, 1, 0, 0, 1, 1, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    const platform::gdi::Screen& s = platform::gdi::screen();
    EXPECT_EQ(s.rgbAt(4, 2), rgb(255, 255, 255));
    EXPECT_EQ(s.rgbAt(5, 2), rgb(255, 0, 0));
    EXPECT_EQ(s.rgbAt(0, 0), 0u);
    ReleaseDC(HWND{}, dc);
}

// A memory surface of either format; Index8 ones show the system palette, as
// a surface compatible with the palette device does.
struct MemorySurface {
    explicit MemorySurface(PixelFormat format, int width = 12, int height = 4)
        : surface(width, height, format,
                  format == PixelFormat::Index8 ? platform::gdi::screen().colours() : nullptr) {}
    Surface surface;
};

// Gives the stored value, a palette index or a colour depending on the format, for comparing with
// what `pixelFor` returns; `rgbAt` would give the colour in both formats.
uint32_t pixelOf(const Surface& s, int x, int y) {
    return s.hasPalette() ? s.indexRow(y)[x] : s.rgbRow(y)[x];
}

class Spans : public ::testing::TestWithParam<PixelFormat> {
protected:
    void SetUp() override { freshScreen(DisplayKind::Palette, 8, 8); }
};

TEST_P(Spans, InvertTurnsEachPixelIntoItsComplementaryColourAndBackAgain) {
    MemorySurface m(GetParam());
    Surface& s = m.surface;
    const platform::gdi::SpanRules& spans = platform::gdi::spanRulesFor(s);
    // A palette surface inverts an index into its complement, which holds
    // the complementary static colour; a true-colour one inverts exactly.
    struct Case {
        COLORREF colour;
        uint32_t paletteInverse;
        uint32_t exactInverse;
    };
    // Exact inversion takes each channel from 255, so 128 becomes 127 and 192 becomes 63. The
    // palette column holds the static colour at the complementary index instead: cyan for dark
    // red, mid grey for light grey.
    static const Case kCases[] = {
        {RGB(0, 0, 0), rgb(255, 255, 255), rgb(255, 255, 255)},
        {RGB(128, 0, 0), rgb(0, 255, 255), rgb(127, 255, 255)},
        {RGB(192, 192, 192), rgb(128, 128, 128), rgb(63, 63, 63)},
        {RGB(0, 0, 255), rgb(128, 128, 0), rgb(255, 255, 0)},
    };
    for (const Case& c : kCases) {
        const uint32_t inverse = s.hasPalette() ? c.paletteInverse : c.exactInverse;
        spans.fill(s, 1, 0, 12, platform::gdi::pixelFor(s, c.colour));
        // Inverts three pixels from x = 2 in row 1, so x 2 and 4 are the ends of the run and x 1
        // and 5 the neighbours that must keep the fill colour.
        spans.invert(s, 1, 2, 3);
        EXPECT_EQ(s.rgbAt(1, 1),
                  rgb(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)));
        EXPECT_EQ(s.rgbAt(2, 1), inverse);
        EXPECT_EQ(s.rgbAt(4, 1), inverse);
        EXPECT_EQ(s.rgbAt(5, 1), s.rgbAt(1, 1));
        spans.invert(s, 1, 2, 3);
        EXPECT_EQ(s.rgbAt(2, 1), s.rgbAt(1, 1));
    }
}

TEST_P(Spans, AGlyphRowSetsItsBitsAndPaintsTheRestOnlyWhenOpaque) {
    MemorySurface m(GetParam());
    Surface& s = m.surface;
    const platform::gdi::SpanRules& spans = platform::gdi::spanRulesFor(s);
    const uint32_t old = platform::gdi::pixelFor(s, RGB(0, 0, 255));
    const uint32_t ink = platform::gdi::pixelFor(s, RGB(255, 255, 255));
    const uint32_t paper = platform::gdi::pixelFor(s, RGB(255, 0, 0));
    // Bits are taken from the highest one down: the first byte reads 1 0 1 1 0 0 0 1. Starting at
    // bit 6 for four bits gives 0 1 from its end and 0 1 from the second byte, hence "pipi".
    const uint8_t bits[] = {0b10110001, 0b01000000};
    struct Case {
        const char* what;
        int firstBit;
        int count;
        bool opaque;
        const char* row;  // i: ink, p: paper, o: untouched, from x = 2 on
    };
    static const Case kCases[] = {
        {"a whole byte, transparent", 0, 8, false, "ioiioooio"},
        {"a whole byte, opaque", 0, 8, true, "ipiipppio"},
        {"across a byte boundary", 6, 4, true, "pipio"},
        {"one bit", 7, 1, false, "io"},
    };
    for (const Case& c : kCases) {
        spans.fill(s, 0, 0, 12, old);
        spans.glyph(s, 0, 2, c.count, bits, c.firstBit, {ink, paper, c.opaque});
        // The pixel left of the run and the closing `o` of `row`, one past its end, catch a run
        // that starts early or goes too far.
        EXPECT_EQ(pixelOf(s, 1, 0), old) << c.what;
        for (int i = 0; c.row[i]; ++i) {
            const uint32_t wanted = c.row[i] == 'i' ? ink : c.row[i] == 'p' ? paper : old;
            EXPECT_EQ(pixelOf(s, 2 + i, 0), wanted) << c.what << ", pixel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, Spans,
                         ::testing::Values(PixelFormat::Index8, PixelFormat::Rgb32),
                         [](const auto& info) {
                             return info.param == PixelFormat::Index8 ? "index8" : "rgb32";
                         });

TEST(Glyphs, ACellCutByTheClipShowsTheBitsUnderItInTheContextsTextColours) {
    freshScreen(DisplayKind::TrueColor, 8, 8);
    MemorySurface m(PixelFormat::Rgb32, 12, 3);
    const HDC dc = platform::gdi::openSurfaceDc(m.surface);
    DeviceContext& d = *platform::gdi::findDc(dc);
    d.attributes.textColour = RGB(255, 255, 255);
    d.attributes.backgroundColour = RGB(0, 0, 255);
    // A 16-pixel-wide cell of two rows starting five pixels left of the
    // surface: the clip starts it at bit 5.
    const uint8_t rows[] = {0b00000101, 0b10000001, 0b11111111, 0b00000000};
    // Made once, before the loop sets the background mode, so the second pass comes out right only
    // if `glyphColoursOf` reads the context's attributes at the time of the call.
    const platform::gdi::Target t = platform::gdi::targetOf(d);
    for (int16_t mode : {OPAQUE, TRANSPARENT}) {
        d.attributes.backgroundMode = mode;
        platform::gdi::fillArea(t, m.surface.bounds(), rgb(255, 0, 0));
        // The visible piece runs from x 0 to 10, and passing the uncut corner at -5 lets the first
        // bit be found as 0 - (-5) = 5. The first row's bits from there are 1 0 1 1 0 0 0 0 0 0 1;
        // column 11 lies past the cell and stays red.
        const Rect cell{-5, 1, 11, 3};
        platform::gdi::forEachVisiblePiece(t, cell, [&](const Rect& piece) {
            platform::gdi::glyphArea(t, piece, cell.left, cell.top, rows, 2,
                                     platform::gdi::glyphColoursOf(t));
        });
        // i: text colour, b: background (red where transparent), r: red.
        const char* const kShown[] = {
            "rrrrrrrrrrrr",  // above the cell
            "ibiibbbbbbir",  // bits 5-15 of each row, then past the cell
            "iiibbbbbbbbr",
        };
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 12; ++x) {
                char c = kShown[y][x];
                if (c == 'b' && mode == TRANSPARENT) c = 'r';
                const uint32_t wanted = c == 'i'   ? rgb(255, 255, 255)
                                        : c == 'b' ? rgb(0, 0, 255)
                                                   : rgb(255, 0, 0);
                EXPECT_EQ(m.surface.rgbAt(x, y), wanted)
                    << "pixel (" << x << ", " << y << "), mode " << mode;
            }
        }
    }
    platform::gdi::closeDc(dc);
}

TEST(MemorySurfaces, TakeFillsAndPicturesThroughTheSameCallsClippedToTheirEdges) {
    for (PixelFormat format : {PixelFormat::Index8, PixelFormat::Rgb32}) {
        // Index8 goes with a palette screen, whose colours the surface borrows, and the second
        // round needs a screen with nothing dirty for the check at the end.
        freshScreen(format == PixelFormat::Index8 ? DisplayKind::Palette : DisplayKind::TrueColor,
                    16, 16);
        MemorySurface m(format, 6, 4);
        const HDC dc = platform::gdi::openSurfaceDc(m.surface);
        ASSERT_NE(dc, HDC{});
        const RECT beyond{-3, -3, 3, 2};  // reaches past the top-left corner
        EXPECT_EQ(FillRect(dc, &beyond, GetStockObject(WHITE_BRUSH)), 1);
        TestDib dib(4, 4);
        dib.setColour(1, 0, 255, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) dib.set(x, y, 1);
        // Two rows and two columns fall outside the surface.
        EXPECT_EQ(StretchDIBits(dc, 4, 2, 4, 4, 0, 0, 4, 4, dib.bits(), dib.info(), DIB_RGB_COLORS,
                                SRCCOPY),
                  2);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The picture covers x 4 to 7 and y 2 to 5 of a 6 by 4 surface, which leaves a
                // green 2 by 2 block; pixels neither call touched keep the 0 of a new surface.
                const uint32_t wanted = x < 3 && y < 2     ? rgb(255, 255, 255)
                                        : x >= 4 && y >= 2 ? rgb(0, 255, 0)
                                                           : 0u;
                EXPECT_EQ(m.surface.rgbAt(x, y), wanted) << "pixel (" << x << ", " << y << ")";
            }
        }
        // The screen saw none of it.
        EXPECT_FALSE(platform::gdi::screen().hasDirty());
        EXPECT_EQ(platform::gdi::screen().rgbAt(0, 0), 0u);
        EXPECT_EQ(ReleaseDC(HWND{}, dc), 0);  // not a window's context
        platform::gdi::closeDc(dc);
        EXPECT_EQ(FillRect(dc, &beyond, GetStockObject(WHITE_BRUSH)), 0);
    }
}

}  // namespace
