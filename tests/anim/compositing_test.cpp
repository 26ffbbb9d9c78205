/*
 * Checks the copying and masked filling of 8-bit images pixel by pixel against a model computed
 * from the sprite's formula. The fixture gives each test a patterned sprite and a uniformly
 * coloured buffer; a test draws into the buffer and then compares it with what the clipped source
 * region should have left there. Because the comparison covers the background too, writes outside
 * the expected area fail as well. Tests that draw several times rebuild both images in between
 * where the earlier result would disturb the next check.
 */
#include "anim/compositing.h"

#include <gtest/gtest.h>

#include "anim_support.h"

namespace {

using namespace anim_test;

// A frame-sized sprite: a distinct nonzero value per pixel, with transparent
// (0) pixels on a diagonal pattern so that keyed copies show.
uint8_t SpritePixel(int x, int y) {
    // The remainder plus one lies in 1 to 254, so zeros come from the diagonal test alone. Pixel
    // (1, 0) is 1 + 3 = 4, while (5, 1) is 0 because 5 + 2 is divisible by 7.
    return (x + 2 * y) % 7 == 0 ? 0 : static_cast<uint8_t>(1 + (x * 3 + y * 5) % 254);
}

constexpr uint8_t kBackground = 0xEE;

class CompositingTest : public ::testing::Test {
protected:
    // Also called in the middle of tests to get a clean buffer, which works because MakePicture
    // creates its image anew.
    void SetUp() override {
        MakePicture(sprite, 102, 116, SpritePixel);
        MakePicture(buffer, 640, 480, [](int, int) { return kBackground; });
    }

    // Checks that the buffer holds the sprite region (sx, sy, w, h) at
    // (dx, dy), keyed or opaque, and the background everywhere else.
    void ExpectComposed(int dx, int dy, int sx, int sy, int w, int h, bool keyed) {
        // Walks the whole buffer, so a stray write anywhere is found. A width or height of 0
        // expects nothing but background. The assertion leaves this helper at the first mismatch,
        // which keeps one bad copy from reporting thousands of pixels.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                uint8_t expected = kBackground;
                if (x >= dx && x < dx + w && y >= dy && y < dy + h) {
                    uint8_t s = SpritePixel(sx + x - dx, sy + y - dy);
                    if (!keyed || s != 0) expected = s;
                }
                ASSERT_EQ(PixelAt(buffer, x, y), expected) << "at " << x << ", " << y;
            }
        }
    }

    DibImage sprite;
    DibImage buffer;
};

TEST_F(CompositingTest, AFrameClippedAtTheLeftAndBottomEdges) {
    // The arguments after the images are destination, source origin, size and key. Size 0 by 0
    // takes the whole source, and key 0 leaves the sprite's zeros out.
    BlitDib(sprite, buffer, -30, 400, 0, 0, 0, 0, 0);
    // Source columns 30-101 of rows 0-79 on destination columns 0-71 of rows 400-479.
    ExpectComposed(0, 400, 30, 0, 72, 80, true);
}

TEST_F(CompositingTest, AFrameClippedAtTheTopEdge) {
    BlitDib(sprite, buffer, 10, -50, 0, 0, 0, 0, 0);
    // Fifty rows fall above the buffer, so destination row 0 shows source row 50 and 116 - 50 = 66
    // rows remain.
    ExpectComposed(10, 0, 0, 50, 102, 66, true);
}

TEST_F(CompositingTest, RegionsWhollyOutsideWriteNothing) {
    // Several positions miss by exactly one pixel: at x = -102 the sprite's last column would land
    // on column -1. At (639, 480) the column is inside and only the row is out.
    const struct {
        int16_t x, y;
    } outside[] = {{640, 0}, {0, 480}, {700, 500}, {-102, 0}, {0, -116}, {-200, -300}, {639, 480}};
    for (auto at : outside) {
        BlitDib(sprite, buffer, at.x, at.y, 0, 0, 0, 0, -1);
        FillDibMask(sprite, buffer, at.x, at.y, 0, 0, 0, 0, 0, 0);
    }
    ExpectComposed(0, 0, 0, 0, 0, 0, false);
    // One column or one row inside is drawn.
    BlitDib(sprite, buffer, -101, -115, 0, 0, 0, 0, -1);
    // Source pixel (101, 115), the sprite's last, is the one that lands on (0, 0).
    ExpectComposed(0, 0, 101, 115, 1, 1, false);
}

TEST_F(CompositingTest, SizesBelowOneMeanTheWholeSourceAndOthersCutABlock) {
    BlitDib(sprite, buffer, 200, 100, 0, 0, -4, 0, -1);
    ExpectComposed(200, 100, 0, 0, 102, 116, false);
    SetUp();
    BlitDib(sprite, buffer, 300, 200, 17, 9, 5, 5, -1);
    ExpectComposed(300, 200, 17, 9, 5, 5, false);
}

TEST_F(CompositingTest, TheKeyMakesItsLowByteTransparentAndANegativeKeyCopiesAll) {
    // The sign is judged before the low byte: -300 has the low byte 0xD4 but still copies
    // everything, while 256 has the low byte 0 and acts as key 0.
    const struct {
        int16_t key;
        bool keyed;
    } cases[] = {{-1, false}, {-300, false}, {0, true}, {256, true}};
    for (auto c : cases) {
        SetUp();
        BlitDib(sprite, buffer, 50, 60, 0, 0, 0, 0, c.key);
        ExpectComposed(50, 60, 0, 0, 102, 116, c.keyed);
    }
    // Another key leaves its own value out and copies the zeros.
    SetUp();
    // The key is 4 here. Pixel (0, 0) of the sprite is 0 and must now be copied, while (1, 0)
    // matches the key and keeps the background.
    uint8_t key = SpritePixel(1, 0);
    BlitDib(sprite, buffer, 0, 0, 0, 0, 0, 0, key);
    EXPECT_EQ(PixelAt(buffer, 0, 0), 0);
    EXPECT_EQ(PixelAt(buffer, 1, 0), kBackground);
}

TEST_F(CompositingTest, ARegionLargerThanTheDestinationIsCutToIt) {
    DibImage wide, small;
    MakePicture(wide, 700, 500, [](int x, int y) { return uint8_t(1 + (x + y) % 200); });
    MakePicture(small, 641, 3, [](int, int) { return uint8_t(0x11); });
    BlitDib(wide, small, 0, 0, 0, 0, 0, 0, -1);
    for (int y = 0; y < 3; ++y)
        for (int x : {0, 1, 320, 639, 640}) EXPECT_EQ(PixelAt(small, x, y), 1 + (x + y) % 200);
    // The row fill of the 641-wide picture (stride 644) is never written.
    std::vector<uint8_t> block = PixelBlock(small);
    // The fill bytes are still 0 from the image's creation, since MakePicture sets picture pixels
    // only; the source has no zeros, so a copied byte would show.
    for (int row = 0; row < 3; ++row)
        for (int fill = 641; fill < 644; ++fill) EXPECT_EQ(block[644 * row + fill], 0);
}

TEST_F(CompositingTest, ASourceRectangleReachingOutOfTheSourceIsCutToIt) {
    // From column 90 and row 100 the 102 by 116 sprite has 12 columns and 16 rows left of the 50
    // asked for.
    BlitDib(sprite, buffer, 0, 0, 90, 100, 50, 50, -1);
    ExpectComposed(0, 0, 90, 100, 12, 16, false);
    SetUp();
    // A source origin left of the picture draws nothing at all; it is not moved to column 0.
    BlitDib(sprite, buffer, 0, 0, -5, 0, 0, 0, -1);
    ExpectComposed(0, 0, 0, 0, 0, 0, false);
}

TEST_F(CompositingTest, FillDibMaskClearsExactlyUnderTheMasksNonzeroPixels) {
    BlitDib(sprite, buffer, 100, 100, 0, 0, 0, 0, -1);
    // The mask is shifted one pixel right and one up from the copy, so its zeros fall on other
    // sprite pixels and the two patterns can be told apart.
    FillDibMask(sprite, buffer, 101, 99, 0, 0, 0, 0, 0, 0);
    for (int y = 90; y < 230; ++y) {
        for (int x = 90; x < 220; ++x) {
            bool inMask = x >= 101 && x < 203 && y >= 99 && y < 215;
            bool masked = inMask && SpritePixel(x - 101, y - 99) != 0;
            bool inSprite = x >= 100 && x < 202 && y >= 100 && y < 216;
            uint8_t before = inSprite ? SpritePixel(x - 100, y - 100) : kBackground;
            ASSERT_EQ(PixelAt(buffer, x, y), masked ? 0 : before) << x << ", " << y;
        }
    }
}

TEST_F(CompositingTest, FillDibMaskWritesTheFillsLowByteAndClipsLikeTheCopy) {
    // The fill 0x1A5 is written as 0xA5. The position is that of the clipped copy: 30 columns are
    // lost on the left and rows 0 to 79 stay visible.
    FillDibMask(sprite, buffer, -30, 400, 0x1A5, 0, 0, 0, 0, 0);
    for (int y = 380; y < 480; ++y) {
        for (int x = 0; x < 90; ++x) {
            bool masked = x < 72 && y >= 400 && SpritePixel(x + 30, y - 400) != 0;
            ASSERT_EQ(PixelAt(buffer, x, y), masked ? 0xA5 : kBackground) << x << ", " << y;
        }
    }
}

TEST_F(CompositingTest, ImagesWithoutPixelsAreLeftAlone) {
    // A new image has a header block but no pixel block. It is tried as source and as destination,
    // and the filled buffer must come through unchanged.
    DibImage empty;
    BlitDib(empty, buffer, 0, 0, 0, 0, 0, 0, -1);
    BlitDib(sprite, empty, 0, 0, 0, 0, 0, 0, -1);
    FillDibMask(empty, buffer, 0, 0, 0, 0, 0, 0, 0, 0);
    FillDibMask(sprite, empty, 0, 0, 0, 0, 0, 0, 0, 0);
    PresentDib(empty, HDC{}, 0, 0, 10, 10, 0, 0, 10, 10);
    ExpectComposed(0, 0, 0, 0, 0, 0, false);
}

}  // namespace
