// StretchDIBits: 1:1 copies of 8-bit DIBs, clipped to the picture and the
// screen, on the palette and the true-colour device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gdi_fixture.h"

namespace {

using gdi_test::freshScreen;
using gdi_test::rgb;
using gdi_test::screenRgb;
using gdi_test::TestDib;
using platform::DisplayKind;

// Small 8-bit pictures are drawn with StretchDIBits and the screen is read back as RGB, to be
// compared with a pixel-by-pixel model or with colours written out in the test.
// screenWithIdentityTable prepares the screen and a matching colour table, useTable and
// fillPattern load them into a TestDib, and blit or drawWhole draws it. All tests work on the one
// screen that platform::gdi::screen() returns, so each sets up a fresh one before it takes a
// device context. Most pictures are smaller than these 32 by 24 pixels, which leaves untouched
// black around them to check.
constexpr int kScreenW = 32;
constexpr int kScreenH = 24;
constexpr int kMagentaEntry = TestDib::kGuard;  // 238

// Distinct colours for entries 10-245, none of them a static colour, with
// magenta at the guard's entry.
PALETTEENTRY freeEntryColour(int index) {
    // Static entry 253 is this same magenta. PC_NOCOLLAPSE asks for an entry of its own instead of
    // a match with an existing colour; without it the guard's entry could be folded into 253 and
    // the later ones would no longer line up with their indices.
    if (index == kMagentaEntry) return PALETTEENTRY{255, 0, 255, PC_NOCOLLAPSE};
    // Red is the index itself, which makes the colours distinct: entry 10 is (10, 33, 240) and
    // entry 245 is (245, 33, 5). No static colour has green 33.
    return PALETTEENTRY{static_cast<BYTE>(index), 33, static_cast<BYTE>(250 - index),
                        PC_NOCOLLAPSE};
}

// A fresh screen whose system palette, on the palette device, holds
// freeEntryColour(i) at every free entry i, as after the saver realized its
// identity palette; returns a DIB colour table equal to that palette.
std::vector<RGBQUAD> screenWithIdentityTable(DisplayKind kind) {
    // The palette device comes first whichever kind is asked for, because the table is read from a
    // system palette that has been realized.
    freshScreen(DisplayKind::Palette, kScreenW, kScreenH);
    std::vector<PALETTEENTRY> entries;
    for (int i = 10; i < 246; ++i) entries.push_back(freeEntryColour(i));
    // LOGPALETTE is a 4-byte head, version and count, followed by 4 bytes for each entry: 4 + 4 *
    // 236 = 948 bytes.
    std::vector<uint8_t> bytes(4 + 4 * entries.size());
    auto* description = reinterpret_cast<LOGPALETTE*>(bytes.data());
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), description->palPalEntry);
    const HDC dc = GetDC(HWND{});
    const HPALETTE palette = CreatePalette(description);
    SelectPalette(dc, palette, FALSE);
    // 256 entries less the 20 static ones leave 236, so each colour must find a place; a smaller
    // count would mean the table is no identity.
    EXPECT_EQ(RealizePalette(dc), 236);
    std::vector<PALETTEENTRY> system(256);
    // Read back from the system, not copied from the entries above, so that the table also holds
    // the static colours at both ends in the system's order.
    GetSystemPaletteEntries(dc, 0, 256, system.data());
    ReleaseDC(HWND{}, dc);
    DeleteObject(palette);
    // The palette screen is kept as it is: another freshScreen would start again from the static
    // colours and lose those just realized. The true-colour screen needs no more than the table.
    if (kind != DisplayKind::Palette) freshScreen(kind, kScreenW, kScreenH);
    std::vector<RGBQUAD> table;
    // RGBQUAD holds blue, green, red, the reverse of PALETTEENTRY, so the fields are passed by
    // name in that order.
    for (const PALETTEENTRY& e : system) table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    return table;
}

void useTable(TestDib& dib, const std::vector<RGBQUAD>& table) {
    for (int i = 0; i < 256; ++i) dib.colours()[i] = table[i];
}

// Every pixel its own value (never the guard's), so that a misplaced row or
// column shows.
void fillPattern(TestDib& dib) {
    // Values run from 10 to 237: above the first static entries and just below the guard, 238. An
    // 8 by 6 picture uses 10 to 57 without repeating. A 40 by 6 one has 240 pixels, so its last 12
    // start again at 10.
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            dib.set(x, y, static_cast<uint8_t>(10 + (x + y * dib.width()) % 228));
}

uint32_t colourOf(const RGBQUAD& q) {
    return rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// One width and height serve source and destination alike, so a Blit can describe nothing but a
// 1:1 copy.
struct Blit {
    int dx, dy, sx, sy, w, h;
};

// What the screen must show after `b` of `dib` onto a black screen, worked
// out pixel by pixel: source y counts from the bottom of a bottom-up picture.
std::vector<uint32_t> expectedScreen(TestDib& dib, const Blit& b, bool bottomUp, int* lines) {
    std::vector<uint32_t> out(kScreenW * kScreenH, 0);
    // Turns the source y into a row counted from the top. With 6 rows, sy 4 and h 6, a bottom-up
    // picture gives 6 - 4 - 6 = -4, so its rows 0 and 1 land on rows 4 and 5 of the destination.
    // The same numbers top-down give 4, and rows 4 and 5 land on 0 and 1.
    const int pictureTop = bottomUp ? dib.height() - b.sy - b.h : b.sy;
    *lines = 0;
    // Only the offsets that land on the screen are worth visiting.
    const int firstI = std::max(0, -b.dx), endI = std::min(b.w, kScreenW - b.dx);
    // With dy -2 and h 6 the offsets 2 to 5 remain. With dy 32767 the end is negative and the loop
    // does not run, which spares the extreme case a walk over about 32767 by 32767 offsets.
    const int firstJ = std::max(0, -b.dy), endJ = std::min(b.h, kScreenH - b.dy);
    for (int j = firstJ; j < endJ; ++j) {
        bool drewRow = false;
        for (int i = firstI; i < endI; ++i) {
            const int px = b.sx + i, py = pictureTop + j, x = b.dx + i, y = b.dy + j;
            // Places of the destination with no picture behind them are skipped, so they stay
            // black as the screen was.
            if (px < 0 || px >= dib.width() || py < 0 || py >= dib.height()) continue;
            if (x < 0 || x >= kScreenW || y < 0 || y >= kScreenH) continue;
            out[y * kScreenW + x] = colourOf(dib.colours()[dib.row(py)[px]]);
            drewRow = true;
        }
        // A row counts once if at least one of its pixels was drawn. This is the value
        // StretchDIBits is expected to return: 4 for the case past the top edge, 0 when the source
        // misses the picture.
        if (drewRow) ++*lines;
    }
    return out;
}

int16_t blit(HDC dc, TestDib& dib, const Blit& b) {
    // The coordinates are narrowed to 16 bits, so a Blit has to stay within -32768 to 32767; the
    // clipping cases go right up to both ends.
    return StretchDIBits(dc, static_cast<int16_t>(b.dx), static_cast<int16_t>(b.dy),
                         static_cast<int16_t>(b.w), static_cast<int16_t>(b.h),
                         static_cast<int16_t>(b.sx), static_cast<int16_t>(b.sy),
                         static_cast<int16_t>(b.w), static_cast<int16_t>(b.h), dib.bits(),
                         dib.info(), DIB_RGB_COLORS, SRCCOPY);
}

struct ClipCase {
    const char* what;
    Blit blit;
};

// The cases are made for an 8 by 6 picture. Several sit exactly on a limit: at dx -8 the last
// column falls on x -1, so an error of one pixel would draw something. In the extreme case 32767 +
// 32767 = 65534 does not fit 16 bits, so right and bottom edges have to be worked out in wider
// integers.
const ClipCase kClipCases[] = {
    {"inside", {4, 4, 0, 0, 8, 6}},
    {"part of the source", {10, 10, 2, 1, 4, 3}},
    {"past the left edge", {-3, 2, 0, 0, 8, 6}},
    {"past the right edge", {28, 2, 0, 0, 8, 6}},
    {"past the top edge", {2, -2, 0, 0, 8, 6}},
    {"past the bottom edge", {2, 20, 0, 0, 8, 6}},
    {"past all four screen edges", {-1, -1, 0, 0, 8, 6}},
    {"source larger than the picture on all sides", {0, 0, -2, -2, 12, 10}},
    {"source past the picture's right and top", {0, 0, 5, 4, 8, 6}},
    {"source left of and below the picture", {3, 3, -6, -4, 8, 6}},
    {"source entirely outside the picture", {3, 3, 30000, 0, 8, 6}},
    {"destination right of the screen", {kScreenW, 0, 0, 0, 8, 6}},
    {"destination below the screen", {0, kScreenH, 0, 0, 8, 6}},
    {"destination far left and above", {-30000, -30000, 0, 0, 8, 6}},
    {"destination just left of the screen", {-8, 0, 0, 0, 8, 6}},
    {"extreme coordinates", {32767, 32767, -32768, -32768, 32767, 32767}},
};

// The parameters are the device kind and whether the picture's rows are stored top-down.
class StretchDibClipping : public ::testing::TestWithParam<std::tuple<DisplayKind, bool>> {};

TEST_P(StretchDibClipping, DrawsExactlyThePictureInsideScreenAndSourceAndReadsNothingElse) {
    const auto [kind, topDown] = GetParam();
    for (const ClipCase& c : kClipCases) {
        // Made anew for each case, since the model assumes a black screen and would not know what
        // an earlier case had drawn.
        const std::vector<RGBQUAD> table = screenWithIdentityTable(kind);
        TestDib dib(8, 6, topDown);
        useTable(dib, table);
        fillPattern(dib);
        const HDC dc = GetDC(HWND{});
        int lines = 0;
        // The model takes colours straight from the picture's table. That holds on the palette
        // device too, because the table equals the system palette and no colour has to be replaced
        // by a near one.
        const std::vector<uint32_t> expected = expectedScreen(dib, c.blit, !topDown, &lines);
        EXPECT_EQ(blit(dc, dib, c.blit), lines) << c.what;
        const std::vector<uint32_t> shown = screenRgb(platform::gdi::screen().bounds());
        for (int i = 0; i < kScreenW * kScreenH; ++i) {
            // Tested before the expected colour, so that a read outside the picture is reported as
            // such and not as just another wrong pixel. The pattern itself has no guard value, so
            // a correct draw cannot trip this.
            ASSERT_NE(shown[i], TestDib::kGuardRgb) << c.what << ": read a guard byte";
            ASSERT_EQ(shown[i], expected[i])
                << c.what << " at (" << i % kScreenW << ", " << i / kScreenW << ")";
        }
        ReleaseDC(HWND{}, dc);
    }
}

// Two devices by two row orders give four instances. GoogleTest needs a distinct name for each,
// made of letters and digits here, such as PaletteTopDown.
INSTANTIATE_TEST_SUITE_P(DevicesAndRowOrders, StretchDibClipping,
                         ::testing::Combine(::testing::Values(DisplayKind::Palette,
                                                              DisplayKind::TrueColor),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == DisplayKind::Palette
                                                    ? "Palette"
                                                    : "TrueColour") +
                                    (std::get<1>(info.param) ? "TopDown" : "BottomUp");
                         });

// A true-colour screen whose pixels moved into memory another process reads
// (the X server's shared image) keeps its picture, and is drawn with stores
// that pass this process's cache wherever a row covers whole 64-byte lines:
// each draw must show exactly what it shows in the screen's own memory.
TEST(StretchDib, ATrueColourScreenInSharedPixelsShowsWhatItsOwnMemoryWould) {
    // A 64-byte line is 16 pixels, so a screen row is two lines. The blits at x 0, -3 and -8 fill
    // both, from different source columns. The one at x 5 has 11 pixels before its whole line. The
    // one at x 17 is cut at the screen's edge to 15 pixels and covers no whole line.
    const Blit kBlits[] = {{0, 0, 0, 0, 40, 6},
                           {-3, 5, 0, 0, 40, 6},
                           {5, 17, 1, 0, 39, 6},
                           {-8, 20, 0, 0, 40, 6},
                           {17, 9, 0, 0, 16, 3}};
    for (const Blit& b : kBlits) {
        std::vector<uint32_t> shown[2];
        // Pass 0 draws in the screen's own memory and gives the reference; pass 1 repeats the same
        // steps after the move.
        for (int shared = 0; shared < 2; ++shared) {
            const std::vector<RGBQUAD> table = screenWithIdentityTable(DisplayKind::TrueColor);
            platform::gdi::Screen& screen = platform::gdi::screen();
            const HDC dc = GetDC(HWND{});
            TestDib first(8, 6, true);
            useTable(first, table);
            fillPattern(first);
            blit(dc, first, {3, 3, 0, 0, 8, 6});  // drawn before the move: must stay
            // aligned_alloc wants a size that is a multiple of the alignment: 32 * 24 * 4 = 3072
            // bytes, or 48 lines.
            if (shared) {
                // Aligned as the server's image is; what it held before is
                // of no account.
                auto* memory = static_cast<uint32_t*>(
                    std::aligned_alloc(64, kScreenW * kScreenH * sizeof(uint32_t)));
                // A pixel that the move failed to bring over would keep this colour and differ
                // from the reference.
                std::fill_n(memory, kScreenW * kScreenH, TestDib::kGuardRgb);
                // The memory comes from aligned_alloc, so it has to be given back with std::free;
                // the default delete[] would be wrong for it.
                screen.movePixelsInto(std::shared_ptr<uint32_t[]>(memory, std::free));
                ASSERT_TRUE(screen.pixelsShared());
            }
            TestDib dib(40, 6, true);
            useTable(dib, table);
            fillPattern(dib);
            blit(dc, dib, b);
            // Called in both passes and before the read-back, so that the passes differ in nothing
            // but where the pixels live.
            platform::gdi::RgbLookup::finishHostWrites();
            ReleaseDC(HWND{}, dc);
            // Copied out here because the next pass sets up a new screen.
            shown[shared] = screenRgb(screen.bounds());
        }
        EXPECT_EQ(shown[1], shown[0]) << "the blit at " << b.dx << "," << b.dy;
    }
}

TEST(StretchDib, BottomUpSourceYCountsFromThePicturesBottomRow) {
    const std::vector<RGBQUAD> table = screenWithIdentityTable(DisplayKind::Palette);
    TestDib dib(4, 10);
    useTable(dib, table);
    // Each picture row has one value, 20 plus its number from the top, so a screen pixel tells
    // which row it came from.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x) dib.set(x, y, static_cast<uint8_t>(20 + y));
    const HDC dc = GetDC(HWND{});
    // Source y 2, height 3 of a 10-row picture: picture rows 5, 6 and 7.
    EXPECT_EQ(
        StretchDIBits(dc, 0, 0, 4, 3, 0, 2, 4, 3, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY),
        3);
    const platform::gdi::Screen& s = platform::gdi::screen();
    // Rows 5, 6 and 7 hold 25, 26 and 27. The table is the identity, so indices can be compared
    // without going through colours.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(s.indexRow(y)[0], 25 + y) << "screen row " << y;
    // The fourth screen row is past the height of 3 and keeps its starting index.
    EXPECT_EQ(s.indexRow(3)[0], 0);
    ReleaseDC(HWND{}, dc);
}

TEST(StretchDib, AnythingButA1To1SrcCopyOfAn8BitRgbDibDrawsNothing) {
    struct Case {
        const char* what;
        int dw, dh;
        WORD bits;
        DWORD compression;
        DWORD clrUsed;
        LONG width, height;
        DWORD size;
        UINT usage;
        DWORD rop;
    };
    // Each case differs from a drawable 4 by 4 copy in a single field, so a refusal can be put
    // down to that field.
    static const Case kCases[] = {
        {"stretched wider", 8, 4, 8, BI_RGB, 0, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"stretched taller", 4, 8, 8, BI_RGB, 0, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"mirrored", -4, 4, 8, BI_RGB, 0, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"4 bits", 4, 4, 4, BI_RGB, 0, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"24 bits", 4, 4, 24, BI_RGB, 0, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"run-length encoded", 4, 4, 8, 1, 0, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"too many colours", 4, 4, 8, BI_RGB, 257, 4, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"no width", 4, 4, 8, BI_RGB, 0, 0, 4, 40, DIB_RGB_COLORS, SRCCOPY},
        {"no height", 4, 4, 8, BI_RGB, 0, 4, 0, 40, DIB_RGB_COLORS, SRCCOPY},
        {"short header", 4, 4, 8, BI_RGB, 0, 4, 4, 12, DIB_RGB_COLORS, SRCCOPY},
        {"palette indices", 4, 4, 8, BI_RGB, 0, 4, 4, 40, DIB_PAL_COLORS, SRCCOPY},
        {"another raster operation", 4, 4, 8, BI_RGB, 0, 4, 4, 40, DIB_RGB_COLORS, 0x00EE0086},
    };
    for (const Case& c : kCases) {
        platform::gdi::Screen& s = freshScreen(DisplayKind::TrueColor, kScreenW, kScreenH);
        TestDib dib(4, 4);
        // White against a black screen: a pixel of value 0 drawn by mistake would show at (0, 0).
        dib.setColour(0, 255, 255, 255);
        // The header is changed after the picture was built as 4 by 4 with 8 bits, so the pixel
        // memory does not match what these cases claim, and the refusal has to come from the
        // header.
        BITMAPINFOHEADER& h = dib.header();
        h.biBitCount = c.bits;
        h.biCompression = c.compression;
        h.biClrUsed = c.clrUsed;
        h.biWidth = c.width;
        h.biHeight = c.height;
        h.biSize = c.size;
        const HDC dc = GetDC(HWND{});
        // Cleared just before the call, so hasDirty below speaks for this call alone.
        s.takeDirty();
        EXPECT_EQ(StretchDIBits(dc, 0, 0, static_cast<int16_t>(c.dw), static_cast<int16_t>(c.dh), 0,
                                0, 4, 4, dib.bits(), dib.info(), c.usage, c.rop),
                  0)
            << c.what;
        EXPECT_EQ(s.rgbAt(0, 0), 0u) << c.what;
        EXPECT_FALSE(s.hasDirty()) << c.what;
        ReleaseDC(HWND{}, dc);
    }
    TestDib dib(4, 4);
    const HDC dc = GetDC(HWND{});
    // The usage 0 in these four calls is DIB_RGB_COLORS, so what is refused is in turn the missing
    // pixels, the missing header, the empty size and the missing device context.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, nullptr, dib.info(), 0, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits(), nullptr, 0, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 0, 0, 0, 0, 0, 0, dib.bits(), dib.info(), 0, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(HDC{}, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits(), dib.info(), 0, SRCCOPY), 0);
    ReleaseDC(HWND{}, dc);
}

// Draws `dib` whole at (0, 0) and returns what the screen shows there.
std::vector<uint32_t> drawWhole(TestDib& dib) {
    const HDC dc = GetDC(HWND{});
    StretchDIBits(dc, 0, 0, static_cast<int16_t>(dib.width()), static_cast<int16_t>(dib.height()),
                  0, 0, static_cast<int16_t>(dib.width()), static_cast<int16_t>(dib.height()),
                  dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(HWND{}, dc);
    // The colours come row by row, dib.width() to a row, so element 0 is the top left pixel.
    return screenRgb(platform::Rect{0, 0, dib.width(), dib.height()});
}

TEST(StretchDib, IdentityAndTranslatedTablesShowTheSameColoursOnBothDevices) {
    std::vector<std::vector<uint32_t>> shown;
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        const std::vector<RGBQUAD> table = screenWithIdentityTable(kind);
        // The same picture twice: once with the system palette's own order,
        // once with its colours reversed and the pixels renumbered to match.
        TestDib identity(16, 16), reversed(16, 16);
        useTable(identity, table);
        // Pixel p in one picture and 255 - p in the other name the same colour: 3 finds table[3]
        // directly, and 252 finds it as table[255 - 252].
        for (int i = 0; i < 256; ++i) reversed.colours()[i] = table[255 - i];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // 16 by 16 pixels run through the values 0 to 255 once, except that the guard's
                // gives way to 0.
                const int value = y * 16 + x;
                const int pixel = value == TestDib::kGuard ? 0 : value;
                identity.set(x, y, static_cast<uint8_t>(pixel));
                reversed.set(x, y, static_cast<uint8_t>(255 - pixel));
            }
        const std::vector<uint32_t> a = drawWhole(identity);
        if (kind == DisplayKind::Palette) {  // the identity table copies the values as they are
            // Checked before the reversed picture is drawn over the same place. Column 5 stands
            // for its row and does not hold the replaced guard value, which falls in column 14.
            for (int y = 0; y < 16; ++y)
                ASSERT_EQ(platform::gdi::screen().indexRow(y)[5], identity.row(y)[5]);
        }
        const std::vector<uint32_t> b = drawWhole(reversed);
        // Compared as colours, not indices: magenta stands in the system palette twice, at 238 and
        // 253, and a translation may pick either.
        EXPECT_EQ(a, b);
        shown.push_back(a);
    }
    EXPECT_EQ(shown[0], shown[1]);
}

TEST(StretchDib, ColoursTheSystemPaletteLacksBecomeTheNearestOnThePaletteDevice) {
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        freshScreen(kind, kScreenW, kScreenH);
        TestDib dib(2, 1);
        dib.setColour(1, 250, 10, 5);     // nearest static: red
        // Each channel is 28 away from grey 128, while the next lighter static grey, (160, 160,
        // 164), is at least 60 away in each.
        dib.setColour(2, 100, 100, 100);  // nearest static: grey 128
        dib.set(0, 0, 1);
        dib.set(1, 0, 2);
        const std::vector<uint32_t> shown = drawWhole(dib);
        // The palette device is limited to the static colours and black here, since no palette was
        // realized; the true-colour device must show the table's colours exactly.
        if (kind == DisplayKind::Palette)
            EXPECT_EQ(shown, (std::vector<uint32_t>{rgb(255, 0, 0), rgb(128, 128, 128)}));
        else
            EXPECT_EQ(shown, (std::vector<uint32_t>{rgb(250, 10, 5), rgb(100, 100, 100)}));
    }
}

TEST(StretchDib, ATranslationFollowsChangesOfTheTableAndOfTheSystemPalette) {
    freshScreen(DisplayKind::Palette, kScreenW, kScreenH);
    TestDib dib(1, 1);
    dib.setColour(1, 255, 0, 0);
    dib.set(0, 0, 1);
    EXPECT_EQ(drawWhole(dib)[0], rgb(255, 0, 0));
    dib.setColour(1, 0, 0, 255);  // the same table, in the same place, changed
    // A translation remembered by the table's address alone would still give red.
    EXPECT_EQ(drawWhole(dib)[0], rgb(0, 0, 255));

    dib.setColour(1, 10, 200, 90);
    // In squared distance (0, 128, 128) is 100 + 5184 + 1444 = 6728 away, and pure green, (0, 255,
    // 0), is 100 + 3025 + 8100 = 11225.
    EXPECT_EQ(drawWhole(dib)[0], rgb(0, 128, 128));  // the nearest static colour
    const PALETTEENTRY exact[1] = {{10, 200, 90, PC_NOCOLLAPSE}};
    // Four bytes of head and one 4-byte entry.
    std::vector<uint8_t> bytes(8);
    auto* description = reinterpret_cast<LOGPALETTE*>(bytes.data());
    description->palVersion = 0x300;
    description->palNumEntries = 1;
    description->palPalEntry[0] = exact[0];
    const HDC dc = GetDC(HWND{});
    SelectPalette(dc, CreatePalette(description), FALSE);
    // This time the picture and its table stay as they were and the system palette gains the exact
    // colour, so a translation checked against the table alone would go on showing the near one.
    RealizePalette(dc);
    ReleaseDC(HWND{}, dc);
    EXPECT_EQ(drawWhole(dib)[0], rgb(10, 200, 90));  // the new system colour
}

TEST(StretchDib, PixelValuesBeyondTheColourCountShowBlack) {
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        freshScreen(kind, kScreenW, kScreenH);
        TestDib dib(2, 1);
        // Two colours in use means that entries 0 and 1 count, although the table has room for
        // more.
        dib.header().biClrUsed = 2;
        dib.setColour(1, 255, 255, 255);
        // Set to white so that reading past the count would show; black is also what an unset
        // entry might give, and would prove nothing.
        dib.setColour(5, 255, 255, 255);  // beyond the two counted entries
        dib.set(0, 0, 1);
        dib.set(1, 0, 5);
        EXPECT_EQ(drawWhole(dib), (std::vector<uint32_t>{rgb(255, 255, 255), 0}));
    }
}

TEST(StretchDib, MarksWhatItDrewDirty) {
    platform::gdi::Screen& s = freshScreen(DisplayKind::Palette, kScreenW, kScreenH);
    s.takeDirty();
    TestDib dib(8, 6);
    const HDC dc = GetDC(HWND{});
    StretchDIBits(dc, -2, 20, 8, 6, 0, 0, 8, 6, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    // Columns -2 to 5 are cut to 0 to 5 and rows 20 to 25 to 20 to 23, which with exclusive right
    // and bottom is 0,20 to 6,24. The area marked is the clipped one, not the one asked for.
    EXPECT_EQ(s.takeDirty(), (std::vector<platform::Rect>{{0, 20, 6, 24}}));
    ReleaseDC(HWND{}, dc);
}

}  // namespace
