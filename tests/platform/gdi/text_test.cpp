// TextOut and its attributes: glyph cells drawn in the text and background
// colours, the background mode, clipping through a glyph's middle, extents.
#include <gtest/gtest.h>

#include <string>

#include "gdi/font.h"
#include "gdi/text.h"
#include "gdi_fixture.h"
#include "support/fake_backend.h"

namespace {

using gdi_test::rgb;
using platform::DisplayKind;
using platform::Rect;

// Draws text on a green screen and checks it pixel by pixel against the font's own glyph bits. The
// fixture prepares the screen and context for one device kind; a test sets colours and draws, and
// screenShows then asks inked whether each pixel of the text should be ink or cell. Red, green and
// blue are static palette colours, so one expected value serves both kinds. The TextAttributes
// tests cover the context's state and text extents without looking at pixels.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;  // what the screen holds before drawing

// Expects x from 0 up and y from 0 to 15, relative to the text's top-left corner. Past the last
// glyph it answers false. The walk moves on by the byte count glyphAt stores in length, so that
// must be at least 1 for each character.
bool inked(const std::string& text, int x, int y) {
    int length = 0;
    int left = 0;
    for (size_t at = 0; at < text.size(); at += length) {
        const platform::gdi::Glyph g =
            platform::gdi::glyphAt(text.data() + at, static_cast<int>(text.size() - at), &length);
        if (x < left + g.width) {
            const int column = x - left;
            // A row takes one byte in an 8-pixel glyph and two in a 16-pixel one, leftmost pixel
            // in the highest bit. Column 11 is therefore the row's second byte, tested with 0x80
            // >> 3 = 0x10.
            return (g.rows[y * (g.width / 8) + column / 8] & (0x80 >> (column % 8))) != 0;
        }
        left += g.width;
    }
    return false;
}

class TextOutTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    static constexpr int kW = 64, kH = 40;

    void SetUp() override {
        platform::testing::resetPlatform(kW, kH);
        // The screen is replaced before the context is obtained, so the context belongs to the
        // kind under test.
        gdi_test::freshScreen(GetParam(), kW, kH);
        dc = GetDC(HWND{});
        const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        const RECT all{0, 0, kW, kH};
        FillRect(dc, &all, green);
        DeleteObject(green);
    }
    void TearDown() override { ReleaseDC(HWND{}, dc); }

    // Every screen pixel: ink of `text` drawn at (x, y) in `ink`, the rest of
    // its cells in `cell`, everything else green; only inside `limit`.
    static ::testing::AssertionResult screenShows(const std::string& text, int x, int y,
                                                  uint32_t ink, uint32_t cell, const Rect& limit) {
        // The width comes from the font code and the height is fixed at 16, which gives the
        // rectangle of all cells. The first wrong pixel ends the check and is reported.
        const int width = platform::gdi::textWidth(text.data(), static_cast<int>(text.size()));
        const std::vector<uint32_t> pixels = gdi_test::screenRgb({0, 0, kW, kH});
        for (int py = 0; py < kH; ++py) {
            for (int px = 0; px < kW; ++px) {
                uint32_t want = kGreen;
                const bool inText = px >= x && px < x + width && py >= y && py < y + 16;
                if (inText && px >= limit.left && px < limit.right && py >= limit.top &&
                    py < limit.bottom)
                    want = inked(text, px - x, py - y) ? ink : cell;
                if (pixels[py * kW + px] != want)
                    return ::testing::AssertionFailure()
                           << "pixel " << px << "," << py << " is " << std::hex
                           << pixels[py * kW + px] << ", want " << want;
            }
        }
        return ::testing::AssertionSuccess();
    }

    HDC dc{};
};

// Far larger than the screen, so the limit cuts nothing.
const Rect kEverywhere{-1000, -1000, 1000, 1000};

TEST_P(TextOutTest, OpaqueTextFillsItsCellsAndTransparentTextOnlyInks) {
    const std::string text = "A\x82\xA0g";  // half, full and a descender
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOut(dc, 3, 5, text.data(), static_cast<int16_t>(text.size())));
    EXPECT_TRUE(screenShows(text, 3, 5, kRed, kBlue, kEverywhere));

    // Gives a green screen and a new context, so the colours set above are gone and the background
    // mode is OPAQUE again.
    SetUp();
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // A length of -1 takes the text up to its terminating NUL.
    ASSERT_TRUE(TextOut(dc, 3, 5, text.data(), -1));
    EXPECT_TRUE(screenShows(text, 3, 5, kRed, kGreen, kEverywhere));
}

// The literal is split because the letters A and B are hex digits and would be read as part of the
// \xEA escape.
TEST_P(TextOutTest, AClipThroughAGlyphsMiddleKeepsEachPixelInItsColumn) {
    // The clip starts inside the double-byte glyph's second byte and ends in
    // the next character, so every glyph row is entered at an odd bit.
    const std::string text =
        "\x88\xEA"
        "AB";
    // The first glyph covers x 1 to 16, so the clip begins at its column 10, and B starts at 25,
    // so only four of its columns remain. Of the glyph rows, 3 to 14 are left.
    const RECT clip{11, 7, 29, 19};
    platform::gdi::drawText(dc, 1, 4, text.data(), static_cast<int>(text.size()), &clip);
    EXPECT_TRUE(screenShows(text, 1, 4, 0x000000, 0xFFFFFF, {11, 7, 29, 19}));
}

TEST_P(TextOutTest, TextBeyondTheScreenEdgesIsCut) {
    const std::string text = "\x82\xA0WW";
    TextOut(dc, -5, kH - 9, text.data(), -1);
    TextOut(dc, kW - 12, -3, text.data(), -1);
    const std::vector<uint32_t> pixels = gdi_test::screenRgb({0, 0, kW, kH});
    // Screen (0, 39) is column 5 - 0 = 5 and row 39 - 31 = 8 of the first text; the next check is
    // column 63 - 52 = 11, row 3 of the second. Green would mean that nothing was drawn there.
    EXPECT_EQ(pixels[(kH - 1) * kW + 0], inked(text, 5, 8) ? 0u : 0xFFFFFFu);
    EXPECT_EQ(pixels[0 * kW + kW - 1], inked(text, 11, 3) ? 0u : 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, TextOutTest,
                         ::testing::Values(DisplayKind::Palette, DisplayKind::TrueColor));

TEST(TextAttributes, StartAsTheDefaultsAndEachSetReturnsThePreviousValue) {
    platform::testing::resetPlatform(32, 32);
    const HDC dc = GetDC(HWND{});
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);

    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The refused mode returns 0 and leaves TRANSPARENT in force.
    EXPECT_EQ(SetBkMode(dc, 3), 0) << "no such mode";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    // A new context starts afresh.
    const HDC other = GetDC(HWND{});
    EXPECT_EQ(GetTextColor(other), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(other), OPAQUE);
    ReleaseDC(HWND{}, other);
    ReleaseDC(HWND{}, dc);

    // A handle that names no context changes nothing and draws nothing.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 1, 1)), 0u);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
    EXPECT_FALSE(TextOut(dc, 0, 0, "A", 1));
    // Zero in both halves differs from an empty text in a valid context, which still has height
    // 16.
    EXPECT_EQ(GetTextExtent(dc, "A", 1), 0u);
}

TEST(TextAttributes, ExtentsAreEightOrSixteenPixelsACharacterAndSixteenHigh) {
    platform::testing::resetPlatform(32, 32);
    const HDC dc = GetDC(HWND{});
    // The width is in the low word and the height in the high word: two 8-pixel letters make 16 by
    // 16.
    EXPECT_EQ(GetTextExtent(dc, "OK", 2), static_cast<DWORD>(MAKELONG(16, 16)));
    EXPECT_EQ(GetTextExtent(dc, "\xB7\xAC\xDD\xBE\xD9", -1), static_cast<DWORD>(MAKELONG(40, 16)));
    // Four bytes but two characters, each 16 pixels wide.
    EXPECT_EQ(GetTextExtent(dc, "\x83\x70\x83\x58", 4), static_cast<DWORD>(MAKELONG(32, 16)));
    EXPECT_EQ(GetTextExtent(dc, "", 0), static_cast<DWORD>(MAKELONG(0, 16)));
    ReleaseDC(HWND{}, dc);
}

}  // namespace
