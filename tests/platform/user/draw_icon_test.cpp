// DrawIcon: the stock pictures through their masks, clipped like any drawing.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "user/icons.h"

namespace {

namespace user = platform::user;

// The screen is kept small because showsOnly compares each of its 48 x 40 pixels.
constexpr int kW = 48, kH = 40;
// Must equal what GRAY_BRUSH paints in SetUp, as 0xRRGGBB: showsOnly expects it wherever the icon
// leaves the screen alone.
constexpr uint32_t kGrey = 0x808080;

uint32_t rgbOf(const RGBQUAD& c) {
    return static_cast<uint32_t>(c.rgbRed) << 16 | static_cast<uint32_t>(c.rgbGreen) << 8 |
           c.rgbBlue;
}

class DrawIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform(kW, kH);
        dc = GetDC(HWND{});
        const RECT all{0, 0, kW, kH};
        FillRect(dc, &all, GetStockObject(GRAY_BRUSH));
    }
    void TearDown() override { ReleaseDC(HWND{}, dc); }

    // Whether the screen shows `icon` at (x, y) on grey and nothing else.
    static ::testing::AssertionResult showsOnly(HICON icon, int x, int y) {
        const user::IconImage* image = user::iconImage(icon);
        std::vector<uint32_t> shown(kW * kH);
        platform::gdi::screen().readRgb({0, 0, kW, kH}, shown.data(), kW);
        for (int py = 0; py < kH; ++py) {
            for (int px = 0; px < kW; ++px) {
                // Screen to picture coordinates: with the icon at (-20, 25), screen pixel (0, 25)
                // shows picture pixel (20, 0).
                const int ix = px - x, iy = py - y;
                uint32_t want = kGrey;
                // The bounds are tested first so that the mask and the pixels are read only inside
                // the picture. Masked pixels keep the grey.
                if (ix >= 0 && iy >= 0 && ix < image->width && iy < image->height &&
                    !image->isTransparent(ix, iy))
                    want = rgbOf(image->colors[image->pixel(ix, iy)]);
                if (shown[py * kW + px] != want)
                    return ::testing::AssertionFailure() << "pixel " << px << "," << py;
            }
        }
        return ::testing::AssertionSuccess();
    }

    HDC dc{};
};

TEST_F(DrawIconTest, TheStockIconsShowTheirPicturesThroughTheirMasks) {
    // A pixel or two that tells each picture from the others.
    struct Case {
        WORD id;
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        {IDI_HAND, 16, 16, 0xFFFFFF},         // the white cross
        {IDI_HAND, 16, 4, 0xFF0000},          // on the red disc
        {IDI_EXCLAMATION, 16, 15, 0x000000},  // the black bar
        {IDI_EXCLAMATION, 16, 23, 0xFFFF00},  // on the yellow triangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh grey screen for each case, or the picture drawn before would show through the
        // next one's transparent pixels.
        SetUp();
        const HICON icon = LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(c.id));
        ASSERT_TRUE(DrawIcon(dc, 5, 3, icon));
        EXPECT_TRUE(showsOnly(icon, 5, 3));
        // showsOnly takes its colours from the icon itself, so it would also pass for the wrong
        // picture; this fixed colour would not. Picture pixel (16, 4) is screen pixel (21, 7).
        EXPECT_EQ(platform::gdi::screen().rgbAt(5 + c.x, 3 + c.y), c.colour);
        TearDown();
    }
}

TEST_F(DrawIconTest, AnIconPartlyOffTheScreenIsCut) {
    const HICON icon = LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(IDI_HAND));
    // Cuts two edges at once: the 20 leftmost columns, and the rows from 15 down, since 25 + 15
    // reaches the screen's height of 40.
    ASSERT_TRUE(DrawIcon(dc, -20, 25, icon));
    EXPECT_TRUE(showsOnly(icon, -20, 25));
}

TEST_F(DrawIconTest, AHandleThatNamesNoIconDrawsNothing) {
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON{}));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON{0x1234}));
    EXPECT_FALSE(DrawIcon(HDC{}, 0, 0, LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(IDI_HAND))));
    // With no picture to compare against, showsOnly cannot serve here, so the whole screen must
    // still be grey.
    std::vector<uint32_t> shown(kW * kH);
    platform::gdi::screen().readRgb({0, 0, kW, kH}, shown.data(), kW);
    for (uint32_t pixel : shown) ASSERT_EQ(pixel, kGrey);
}

}  // namespace
