// The logo frames as the program carries them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "anim/scene.h"
#include "anim_support.h"

namespace {

using namespace anim_test;

// Copies the bytes so that the resource can be unlocked and freed before anything is compared. An
// unknown id gives an empty vector, which the size assertions in the tests catch before a byte is
// read.
std::vector<uint8_t> ResourceBytes(uint16_t id) {
    HRSRC found = FindResource(kProgram, MAKEINTRESOURCE(id), RT_BITMAP);
    if (found == HRSRC{}) return {};
    HGLOBAL loaded = LoadResource(kProgram, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    std::vector<uint8_t> copy(bytes, bytes + SizeofResource(kProgram, found));
    GlobalUnlock(loaded);
    FreeResource(loaded);
    return copy;
}

TEST(LogoFramesTest, EachFrameIsA102By116PictureThatLoadsWhole) {
    for (uint16_t id = 1001; id <= 1006; ++id) {
        std::vector<uint8_t> resource = ResourceBytes(id);
        // 40 header bytes, 1024 table bytes and 104 * 116 = 12064 pixel bytes make 13128. The test
        // must stop on a mismatch, since the copy below reads 40 bytes.
        ASSERT_EQ(resource.size(), 13128u) << id;
        BITMAPINFOHEADER header;
        std::memcpy(&header, resource.data(), 40);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 102);
        EXPECT_EQ(header.biHeight, 116);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, 8);
        EXPECT_EQ(header.biCompression, BI_RGB);
        EXPECT_EQ(header.biSizeImage, 12064u);
        EXPECT_EQ(header.biXPelsPerMeter, 5905);
        EXPECT_EQ(header.biYPelsPerMeter, 5905);
        EXPECT_EQ(header.biClrUsed, 0u);
        EXPECT_EQ(header.biClrImportant, 0u);

        DibImage frame;
        EXPECT_EQ(frame.LoadDibResource(kProgram, id), 1);
        EXPECT_EQ(PixelBlock(frame), std::vector<uint8_t>(resource.begin() + 1064, resource.end()));
    }
}

// A palette made from one frame suits the others only as long as their tables are equal.
TEST(LogoFramesTest, TheFramesShareOneTableWithBlackBehindEveryBorder) {
    std::vector<uint8_t> first = ResourceBytes(1001);
    ASSERT_EQ(first.size(), 13128u);
    std::set<std::tuple<int, int, int>> colours;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* entry = &first[40 + 4 * i];
        EXPECT_EQ(entry[3], 0) << "reserved byte of entry " << i;
        if (i == 0) {
            EXPECT_EQ(entry[0] | entry[1] | entry[2], 0) << "entry 0 is black";
        }
        // Black is left out, and the set counts a colour once however many entries repeat it.
        if (entry[0] | entry[1] | entry[2]) colours.insert({entry[0], entry[1], entry[2]});
    }
    // Room enough for all of them beside the 20 reserved colours of a
    // 256-colour display.
    EXPECT_LE(colours.size(), 236u);
    EXPECT_GE(colours.size(), 100u) << "a shaded picture";

    for (uint16_t id = 1001; id <= 1006; ++id) {
        std::vector<uint8_t> resource = ResourceBytes(id);
        ASSERT_EQ(resource.size(), 13128u);
        // Bytes 40 up to 1064 are the table alone, without header or pixels.
        EXPECT_TRUE(std::equal(first.begin() + 40, first.begin() + 1064, resource.begin() + 40))
            << id << " has the table of 1001";
        DibImage frame;
        frame.LoadDibResource(kProgram, id);
        size_t drawn = 0;
        for (int y = 0; y < 116; ++y) {
            for (int x = 0; x < 102; ++x) {
                uint8_t value = PixelAt(frame, x, y);
                bool border = x == 0 || y == 0 || x == 101 || y == 115;
                if (border) {
                    EXPECT_EQ(value, 0) << id << " at " << x << ", " << y;
                }
                // Value 0 is the background and is exempt from the colour check below.
                if (value == 0) continue;
                ++drawn;
                // Only the background is black, so nothing drawn turns transparent.
                const uint8_t* entry = &first[40 + 4 * value];
                EXPECT_NE(entry[0] | entry[1] | entry[2], 0) << id << " at " << x << ", " << y;
            }
        }
        // A frame has 102 * 116 = 11832 pixels. Without this minimum an entirely empty frame would
        // pass the border and colour checks.
        EXPECT_GT(drawn, 2000u) << id;
    }
}

}  // namespace
