/*
 * Checks how a device-independent bitmap fills, replaces and frees its two global memory blocks,
 * one for the header with its colour table and one for the pixels. The resource tests pack a
 * picture into bytes, register them as a bitmap, load it by id and compare the image with those
 * bytes. Other tests create blank images or make one allocation fail and look at what is left.
 * Leaks show as a difference in the platform's count of live global blocks, so where that count is
 * taken matters in each test.
 */
#include "anim/dib_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "anim_support.h"
#include "core/faults.h"
#include "kernel/memory.h"
#include "testing/kernel.h"

namespace {

using namespace anim_test;
using kernel_test::ResBuilder;

class DibImageTest : public ::testing::Test {
protected:
    // Armed faults are platform state outside the fixture, so one left over would make an
    // allocation fail in a later test.
    void TearDown() override { platform::faults::clearAll(); }
};

bool AllZero(const std::vector<uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A blank image leaves biClrUsed at 0, which at 8 bits stands for a full table of 256. Entry i is
// red i without green or blue, so the zero pixels come out black.
void ExpectBlank(const DibImage& image, int32_t width, int32_t height) {
    BITMAPINFOHEADER header = HeaderOf(image);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, width);
    EXPECT_EQ(header.biHeight, height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biCompression, BI_RGB);
    EXPECT_EQ(header.biClrUsed, 0u);
    for (int i : {0, 1, 128, 255}) {
        RGBQUAD entry = ColourEntry(image, i);
        EXPECT_EQ(entry.rgbRed, i);
        EXPECT_EQ(entry.rgbGreen, 0);
        EXPECT_EQ(entry.rgbBlue, 0);
    }
    std::vector<uint8_t> pixels = PixelBlock(image);
    // The block holds whole rows with their fill, so 102 by 116 takes 104 * 116 = 12064 bytes.
    EXPECT_EQ(pixels.size(), DibStride(width) * uint32_t(height));
    EXPECT_TRUE(AllZero(pixels));
    EXPECT_EQ(image.colorUse, DIB_RGB_COLORS);
}

// A nonzero biClrUsed wins over the depth and is not clamped: 8 bits with 17 gives 17, 24 bits
// with 300 gives 300. With zero, depths 1, 4 and 8 give 2, 16 and 256, and the other depths tried
// give no table.
TEST(DibColorCountTest, FollowsClrUsedThenTheBitCount) {
    struct Case {
        uint16_t bitCount;
        uint32_t clrUsed;
        uint32_t count;
    };
    const Case cases[] = {
        {8, 0, 256}, {8, 17, 17}, {4, 0, 16}, {1, 0, 2},  {24, 0, 0},
        {0, 0, 0},   {2, 0, 0},   {16, 0, 0}, {32, 0, 0}, {24, 300, 300},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER header{};
        header.biBitCount = c.bitCount;
        header.biClrUsed = c.clrUsed;
        EXPECT_EQ(DibColorCount(header), c.count) << c.bitCount << " bits, " << c.clrUsed;
    }
}

TEST_F(DibImageTest, ConstructionTakesAZeroedHeaderBlockAndNoPixels) {
    size_t before = platform::testing::liveGlobalBlocks();
    {
        DibImage image;
        EXPECT_NE(image.headerBlock, HGLOBAL{});
        // 40 header bytes and 256 entries of 4 bytes make 1064, so the block has room for a full
        // 8-bit table from the start.
        EXPECT_EQ(GlobalSize(image.headerBlock), 1064u);
        EXPECT_EQ(image.bitsBlock, HGLOBAL{});
        EXPECT_EQ(image.colorUse, DIB_RGB_COLORS);
        // Declared after the image and so destroyed before it, which keeps the lock from outliving
        // the block.
        BlockLock header(image.headerBlock);
        EXPECT_TRUE(
            std::all_of(header.bytes(), header.bytes() + 1064, [](uint8_t b) { return !b; }));
        EXPECT_EQ(platform::testing::liveGlobalBlocks(), before + 1);
    }
    // Taking an image without pixels apart frees its header block alone.
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), before);
}

TEST_F(DibImageTest, BlankImagesHaveTheirStrideAndARedRamp) {
    struct Case {
        int16_t width, height;
        uint32_t stride, bytes;
    };
    // Rows are filled up to a multiple of 4 bytes: 641 columns take 644, times 480 rows is 309120,
    // and a single pixel still takes 4.
    for (Case c : {Case{640, 480, 640, 307200}, Case{641, 480, 644, 309120},
                   Case{100, 100, 100, 10000}, Case{1, 1, 4, 4}, Case{102, 116, 104, 12064}}) {
        DibImage image;
        image.CreateBlankDib(c.width, c.height);
        EXPECT_EQ(DibStride(c.width), c.stride);
        EXPECT_EQ(GlobalSize(image.bitsBlock), c.bytes);
        ExpectBlank(image, c.width, c.height);
        EXPECT_EQ(platform::testing::globalLockCount(image.headerBlock), 0);
        EXPECT_EQ(platform::testing::globalLockCount(image.bitsBlock), 0);
    }
}

TEST_F(DibImageTest, ASecondCreationFreesTheFirstPixelBlockAndItsGeometryWins) {
    DibImage image;
    image.CreateBlankDib(640, 480);
    size_t blocks = platform::testing::liveGlobalBlocks();
    // This mark would still be there if the old pixels were kept without being cleared.
    SetPixel(image, 3, 3, 9);
    image.CreateBlankDib(20, 10);
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks);
    ExpectBlank(image, 20, 10);
}

TEST_F(DibImageTest, APixelBlockThatCannotBeHadLeavesTheNewHeaderAlone) {
    DibImage image;
    image.CreateBlankDib(50, 50);
    size_t blocks = platform::testing::liveGlobalBlocks();
    // A count of 0 makes the very next global allocation fail. The header block already exists, so
    // the failure hits the pixel block.
    platform::faults::failAfter(platform::faults::Kind::GlobalAlloc, 0);
    image.CreateBlankDib(30, 20);
    EXPECT_EQ(image.bitsBlock, HGLOBAL{});
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks - 1);  // the old block is gone
    // The header describes 30 by 20 although no pixels stand behind it, so only the empty
    // bitsBlock tells that the creation failed.
    EXPECT_EQ(HeaderOf(image).biWidth, 30);
    EXPECT_EQ(HeaderOf(image).biHeight, 20);
}

TEST_F(DibImageTest, AnImageWhoseHeaderBlockFailedStaysEmptyThroughEveryOperation) {
    platform::faults::failAfter(platform::faults::Kind::GlobalAlloc, 0);
    DibImage image;
    // Memory can be had again from here on, so the empty results below come from the missing
    // header block and not from the fault.
    platform::faults::clearAll();
    EXPECT_EQ(image.headerBlock, HGLOBAL{});
    size_t blocks = platform::testing::liveGlobalBlocks();
    image.CreateBlankDib(10, 10);
    EXPECT_EQ(image.LoadDibResource(kProgram, 1001), 0);
    EXPECT_EQ(image.bitsBlock, HGLOBAL{});
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks);
}

class DibResourceTest : public DibImageTest {};

TEST_F(DibResourceTest, LoadsThePictureWithItsHeaderTableAndPixels) {
    PackedPicture picture;
    picture.width = 5;  // stride 8: the row fill comes along
    picture.height = 3;
    // Blue rises, green falls and red rises at half the pace, so swapped channels or shifted
    // entries would show.
    for (int i = 0; i < 256; ++i)
        picture.colours.push_back({BYTE(i), BYTE(255 - i), BYTE(i / 2), 0});
    std::vector<uint8_t> bytes = Pack(picture);
    // Resource type 2 is RT_BITMAP.
    ResourceScope resources(ResBuilder().add(2, 1001, bytes));

    DibImage image;
    size_t blocks = platform::testing::liveGlobalBlocks();
    EXPECT_EQ(image.LoadDibResource(kProgram, 1001), 1);
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks + 1);  // the pixels, and no resource
    BITMAPINFOHEADER header = HeaderOf(image);
    EXPECT_EQ(std::memcmp(&header, bytes.data(), 40), 0);
    BlockLock headerBlock(image.headerBlock);
    EXPECT_EQ(std::memcmp(headerBlock.bytes() + 40, bytes.data() + 40, 1024), 0);
    std::vector<uint8_t> pixels = PixelBlock(image);
    // The pixels begin at 1064, behind a full table, and are compared with their fill: 3 rows of 8
    // bytes.
    EXPECT_EQ(pixels, std::vector<uint8_t>(bytes.begin() + 1064, bytes.end()));
    EXPECT_EQ(PixelAt(image, 4, 0), 4);  // top row: the last one stored
    EXPECT_EQ(PixelAt(image, 1, 2), 33);
    EXPECT_EQ(platform::testing::globalLockCount(image.bitsBlock), 0);
}

// Sixteen entries end the table at 40 + 16 * 4 = 104, and the pixels must be taken from there, not
// from 1064.
TEST_F(DibResourceTest, ACountedColourTableKeepsTheEntriesBeyondItAndPlacesThePixels) {
    PackedPicture picture;
    picture.clrUsed = 16;
    for (int i = 0; i < 16; ++i) picture.colours.push_back({1, 2, BYTE(200 + i), 0});
    std::vector<uint8_t> bytes = Pack(picture);
    ResourceScope resources(ResBuilder().add(2, 1001, bytes));

    DibImage image;
    image.CreateBlankDib(2, 2);  // red ramp everywhere
    EXPECT_EQ(image.LoadDibResource(kProgram, 1001), 1);
    // RGBQUAD stores blue first, so {1, 2, 215, 0} reads back as red 215 and blue 1.
    EXPECT_EQ(ColourEntry(image, 15).rgbRed, 215);
    EXPECT_EQ(ColourEntry(image, 15).rgbBlue, 1);
    // The resource has no entries 16 to 255, so the ramp of the earlier blank image must show
    // through.
    EXPECT_EQ(ColourEntry(image, 16).rgbRed, 16);
    EXPECT_EQ(ColourEntry(image, 255).rgbRed, 255);
    EXPECT_EQ(PixelBlock(image), std::vector<uint8_t>(bytes.begin() + 104, bytes.end()));
}

TEST_F(DibResourceTest, RefusedAndMissingPicturesLeaveA100By100BlankImage) {
    auto with = [](auto change) {
        PackedPicture picture;
        picture.colours.assign(256, RGBQUAD{9, 9, 9, 0});
        change(picture);
        return Pack(picture);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A table of 257 entries would need 40 + 1028 = 1068 bytes, 4 more than the header block has.
    // In the cut table, 12 of the dropped bytes are the pixels and the other 500 come off the 1024
    // table bytes.
    const Case cases[] = {
        {"a 12-byte header", with([](PackedPicture& p) { p.headerSize = 12; })},
        {"a 64-byte header", with([](PackedPicture& p) { p.headerSize = 64; })},
        {"257 colours", with([](PackedPicture& p) { p.clrUsed = 257; })},
        {"a top-down picture", with([](PackedPicture& p) { p.height = -3; })},
        {"no rows", with([](PackedPicture& p) { p.height = 0; })},
        {"no columns", with([](PackedPicture& p) { p.width = 0; })},
        {"one pixel byte short", with([](PackedPicture& p) { p.dropBytes = 1; })},
        {"a colour table cut short", with([](PackedPicture& p) { p.dropBytes = 12 + 500; })},
        {"half a header", std::vector<uint8_t>(20, 0)},
    };
    for (const Case& c : cases) {
        ResourceScope resources(ResBuilder().add(2, 1001, c.bytes));
        DibImage image;
        size_t blocks = platform::testing::liveGlobalBlocks();
        EXPECT_EQ(image.LoadDibResource(kProgram, 1001), 0) << c.what;
        ExpectBlank(image, 100, 100);
        // The count was taken with the header block in place, so the one extra block is the blank
        // picture's pixels and nothing of the resource is still held.
        EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks + 1) << c.what;
    }
    // Picture 1001 is well formed this time, so the failures below come from an absent id and from
    // the injected resource fault.
    ResourceScope resources(ResBuilder().add(2, 1001, with([](PackedPicture&) {})));
    DibImage image;
    EXPECT_EQ(image.LoadDibResource(kProgram, 1002), 0) << "no such bitmap";
    ExpectBlank(image, 100, 100);
    platform::faults::failAfter(platform::faults::Kind::Resource, 0);
    EXPECT_EQ(image.LoadDibResource(kProgram, 1001), 0) << "the resource cannot be loaded";
    ExpectBlank(image, 100, 100);
}

// Unlike a refused picture, this failure puts no blank image in place: width 4 and red 9 are the
// resource's own header and table.
TEST_F(DibResourceTest, PixelsThatCannotBeAllocatedLeaveTheHeaderOnly) {
    PackedPicture picture;
    picture.colours.assign(256, RGBQUAD{7, 8, 9, 0});
    ResourceScope resources(ResBuilder().add(2, 1001, Pack(picture)));
    DibImage image;
    image.CreateBlankDib(10, 10);
    size_t blocks = platform::testing::liveGlobalBlocks();
    platform::faults::failAfter(platform::faults::Kind::GlobalAlloc, 0);
    EXPECT_EQ(image.LoadDibResource(kProgram, 1001), 0);
    EXPECT_EQ(image.bitsBlock, HGLOBAL{});
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks - 1);  // nor is the resource held
    EXPECT_EQ(HeaderOf(image).biWidth, 4);
    EXPECT_EQ(ColourEntry(image, 200).rgbRed, 9);
}

TEST_F(DibResourceTest, ASecondLoadReplacesTheFirstPixelBlock) {
    PackedPicture small, large;
    small.colours.assign(256, RGBQUAD{});
    large.colours.assign(256, RGBQUAD{});
    large.width = 300;
    large.height = 250;  // 75,000 pixel bytes, past 64 KB
    large.pixel = [](int x, int y) { return uint8_t(x * 7 + y); };
    ResourceScope resources(ResBuilder().add(2, 1001, Pack(small)).add(2, 1002, Pack(large)));
    DibImage image;
    image.LoadDibResource(kProgram, 1001);
    size_t blocks = platform::testing::liveGlobalBlocks();
    EXPECT_EQ(image.LoadDibResource(kProgram, 1002), 1);
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks);
    EXPECT_EQ(HeaderOf(image).biWidth, 300);
    EXPECT_EQ(GlobalSize(image.bitsBlock), 75000u);
    EXPECT_EQ(PixelAt(image, 299, 249), uint8_t(299 * 7 + 249));
    // Rows are stored bottom up, so the top left pixel lies at offset 249 * 300 = 74700, beyond
    // the first 64 KB.
    EXPECT_EQ(PixelAt(image, 0, 0), 0);
}

}  // namespace
