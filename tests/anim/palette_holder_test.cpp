/*
 * Checks how a logical palette is built from an image's colour table, turned into an identity
 * palette that matches the system palette entry for entry, and used to translate an image's
 * pixels. The order is the same throughout: an image gets its colours, CreateDibPalette makes the
 * palette, MakeIdentityPalette may then rewrite it, and MapDibToPalette moves other images onto
 * it. The display is simulated and shared by all tests, so the fixture resets it to a palette
 * device before each one.
 */
#include "anim/palette_holder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

#include "anim_support.h"
#include "core/faults.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "kernel/memory.h"
#include "support/fake_backend.h"
#include "testing/gdi.h"
#include "testing/kernel.h"

namespace {

using namespace anim_test;
using platform::DisplayKind;
namespace faults = platform::faults;

// GetPaletteEntries returns how many entries it delivered, and the vector is cut to that. The size
// therefore tells the palette's real length up to count, and is 0 when nothing could be read.
std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette, UINT count = 256) {
    std::vector<PALETTEENTRY> entries(count);
    entries.resize(GetPaletteEntries(palette, 0, count, entries.data()));
    return entries;
}

// The system palette belongs to the display, so it is read through a screen DC, which has to be
// released again.
std::vector<PALETTEENTRY> SystemPalette() {
    std::vector<PALETTEENTRY> entries(256);
    HDC dc = GetDC(HWND{});
    GetSystemPaletteEntries(dc, 0, 256, entries.data());
    ReleaseDC(HWND{}, dc);
    return entries;
}

// Tries every nonzero 16-bit handle value. Palettes the test did not make may be counted too, so
// only differences between two calls mean anything.
size_t LivePalettes() {
    size_t live = 0;
    for (uint32_t handle = 1; handle <= 0xFFFF; ++handle)
        if (platform::gdi::findObject(HGDIOBJ(uint16_t(handle)),
                                      platform::gdi::ObjectKind::Palette))
            ++live;
    return live;
}

// Compares field by field because the layouts differ: PALETTEENTRY starts with red, RGBQUAD with
// blue. Flags are left to the caller.
bool SameColour(const PALETTEENTRY& p, const RGBQUAD& q) {
    return p.peRed == q.rgbRed && p.peGreen == q.rgbGreen && p.peBlue == q.rgbBlue;
}

// 256 distinct colours that none of the reserved colours equals.
void GiveDistinctColours(DibImage& image) {
    // Entry i is red i, green 7, blue 255 - i, so entry 3 is (3, 7, 252). The green of 7 sets them
    // all apart from the reserved colours.
    for (int i = 0; i < 256; ++i) SetColourEntry(image, i, {BYTE(255 - i), 7, BYTE(i), 0});
}

class PaletteHolderTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(DisplayKind::Palette); }
    void TearDown() override { faults::clearAll(); }
    void Reset(DisplayKind kind) { platform::testing::resetPlatform(640, 480, kind); }
};

TEST_F(PaletteHolderTest, APaletteFromAFrameHasItsTableAndNoFlags) {
    DibImage frame;
    frame.CreateBlankDib(102, 116);
    GiveDistinctColours(frame);
    PaletteHolder holder;
    EXPECT_EQ(holder.palette, HPALETTE{});
    EXPECT_EQ(holder.CreateDibPalette(frame), 1);
    ASSERT_NE(holder.palette, HPALETTE{});
    // Asking for 300 lets a palette longer than 256 show itself, which a request for 256 would
    // hide.
    std::vector<PALETTEENTRY> entries = EntriesOf(holder.palette, 300);
    ASSERT_EQ(entries.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(SameColour(entries[i], ColourEntry(frame, i))) << i;
        EXPECT_EQ(entries[i].peFlags, 0) << i;
    }
}

TEST_F(PaletteHolderTest, ACountedTableGivesThatManyEntries) {
    DibImage image;
    image.CreateBlankDib(4, 4);
    {
        // The inner scope drops the lock on the header before the palette is made from it.
        BlockLock header(image.headerBlock);
        reinterpret_cast<BITMAPINFOHEADER*>(header.bytes())->biClrUsed = 17;
    }
    PaletteHolder holder;
    EXPECT_EQ(holder.CreateDibPalette(image), 1);
    EXPECT_EQ(EntriesOf(holder.palette).size(), 17u);
}

TEST_F(PaletteHolderTest, NoPaletteWithoutColoursMemoryOrAHeader) {
    DibImage trueColour;
    trueColour.CreateBlankDib(4, 4);
    {
        // At 24 bits with biClrUsed 0 the colour count is 0, so there is nothing to build a
        // palette from.
        BlockLock header(trueColour.headerBlock);
        reinterpret_cast<BITMAPINFOHEADER*>(header.bytes())->biBitCount = 24;
    }
    DibImage frame;
    frame.CreateBlankDib(4, 4);
    // Only the header block of the next image may fail, so the other two images are made first and
    // the fault is cleared right after.
    faults::failAfter(faults::Kind::GlobalAlloc, 0);
    DibImage headerless;
    faults::clearAll();

    PaletteHolder holder;
    EXPECT_EQ(holder.CreateDibPalette(trueColour), 0);
    EXPECT_EQ(holder.palette, HPALETTE{});
    EXPECT_EQ(holder.CreateDibPalette(headerless), 0);
    EXPECT_EQ(holder.palette, HPALETTE{});
    // Each fault is armed by itself so that the failure can be put down to one step: first the
    // local memory, then the creation of the palette object.
    faults::failAfter(faults::Kind::LocalAlloc, 0);
    EXPECT_EQ(holder.CreateDibPalette(frame), 0);
    EXPECT_EQ(holder.palette, HPALETTE{});
    faults::clearAll();
    faults::failAfter(faults::Kind::CreatePalette, 0);
    EXPECT_EQ(holder.CreateDibPalette(frame), 0);
    EXPECT_EQ(holder.palette, HPALETTE{});
    // The early returns must have unlocked the header as well.
    EXPECT_EQ(platform::testing::globalLockCount(frame.headerBlock), 0);
}

TEST_F(PaletteHolderTest, ANewPaletteOrTheHoldersEndDeletesTheOldOne) {
    DibImage frame;
    frame.CreateBlankDib(4, 4);
    size_t before = LivePalettes();
    {
        PaletteHolder holder;
        holder.CreateDibPalette(frame);
        EXPECT_EQ(LivePalettes(), before + 1);
        holder.CreateDibPalette(frame);
        EXPECT_EQ(LivePalettes(), before + 1);
        holder.ReleasePalette();
        EXPECT_EQ(holder.palette, HPALETTE{});
        EXPECT_EQ(LivePalettes(), before);
        // Releasing an empty holder must do nothing, and the holder must still take a new palette,
        // which its destructor then deletes.
        holder.ReleasePalette();
        holder.CreateDibPalette(frame);
    }
    EXPECT_EQ(LivePalettes(), before);
}

// Half of NUMCOLORS is reserved at each end. With 20, entries 0 to 9 and 246 to 255 carry no flag
// and the rest carry PC_NOCOLLAPSE; with 0 every entry carries it, and with 256 none does.
TEST_F(PaletteHolderTest, TheIdentityPaletteIsTheSystemPaletteWithTheReservedEndsMarked) {
    const struct {
        int16_t numColors;  // -2: the device's own value (20)
        int reserved;
    } cases[] = {{-2, 10}, {0, 0}, {2, 1}, {256, 128}};
    for (auto c : cases) {
        Reset(DisplayKind::Palette);
        if (c.numColors != -2) platform::testing::overrideDeviceCaps(NUMCOLORS, c.numColors);
        DibImage frame;
        frame.CreateBlankDib(4, 4);
        GiveDistinctColours(frame);
        PaletteHolder holder;
        holder.CreateDibPalette(frame);
        HPALETTE handle = holder.palette;
        EXPECT_EQ(holder.MakeIdentityPalette(), 1);
        // The palette is rewritten in place, so a handle taken earlier stays valid.
        EXPECT_EQ(holder.palette, handle);
        std::vector<PALETTEENTRY> entries = EntriesOf(holder.palette);
        // Read after the call, because making the identity palette can itself change the system
        // palette.
        std::vector<PALETTEENTRY> system = SystemPalette();
        ASSERT_EQ(entries.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            bool atAnEnd = i < c.reserved || i >= 256 - c.reserved;
            EXPECT_EQ(entries[i].peFlags, atAnEnd ? 0 : PC_NOCOLLAPSE) << c.numColors << ": " << i;
            EXPECT_EQ(entries[i].peRed, system[i].peRed) << i;
            EXPECT_EQ(entries[i].peGreen, system[i].peGreen) << i;
            EXPECT_EQ(entries[i].peBlue, system[i].peBlue) << i;
        }
    }
}

// The 236 entries between the reserved ends, 10 to 245, have to hold the frame's colours. This
// depends on the logo table having no more than 236 distinct colours besides black.
TEST_F(PaletteHolderTest, WithTheUsualReservedColoursEveryFrameColourGetsItsOwnEntry) {
    DibImage frame;
    frame.LoadDibResource(kProgram, 1001);
    PaletteHolder holder;
    holder.CreateDibPalette(frame);
    EXPECT_EQ(holder.MakeIdentityPalette(), 1);
    std::vector<PALETTEENTRY> entries = EntriesOf(holder.palette);
    ASSERT_EQ(entries.size(), 256u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(entries[i].peFlags, 0) << i;
    for (int i = 10; i < 246; ++i) EXPECT_EQ(entries[i].peFlags, PC_NOCOLLAPSE) << i;
    for (int i = 246; i < 256; ++i) EXPECT_EQ(entries[i].peFlags, 0) << i;
    std::set<std::tuple<int, int, int>> held;
    for (const PALETTEENTRY& e : entries) held.insert({e.peRed, e.peGreen, e.peBlue});
    for (int i = 0; i < 256; ++i) {
        RGBQUAD c = ColourEntry(frame, i);
        // A colour may have moved to another index, so it is looked up anywhere in the palette.
        EXPECT_TRUE(held.count({c.rgbRed, c.rgbGreen, c.rgbBlue})) << "frame colour " << i;
    }
}

// A refusal has to come before any change: the palette keeps the frame's colours without flags,
// and the system palette stays as it was. Here -3 means that the device's own NUMCOLORS is used,
// as -1 is one of the values under test.
TEST_F(PaletteHolderTest, NoIdentityPaletteWithoutAHardwarePaletteOrWithTooManyReservedColours) {
    const struct {
        DisplayKind kind;
        int16_t numColors;
    } cases[] = {
        {DisplayKind::TrueColor, -3}, {DisplayKind::Palette, 300}, {DisplayKind::Palette, -1}};
    for (auto c : cases) {
        Reset(c.kind);
        if (c.numColors != -3) platform::testing::overrideDeviceCaps(NUMCOLORS, c.numColors);
        DibImage frame;
        frame.CreateBlankDib(4, 4);
        GiveDistinctColours(frame);
        PaletteHolder holder;
        holder.CreateDibPalette(frame);
        std::vector<PALETTEENTRY> before = SystemPalette();
        EXPECT_EQ(holder.MakeIdentityPalette(), 0) << c.numColors;
        std::vector<PALETTEENTRY> entries = EntriesOf(holder.palette);
        ASSERT_EQ(entries.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            EXPECT_TRUE(SameColour(entries[i], ColourEntry(frame, i))) << i;
            EXPECT_EQ(entries[i].peFlags, 0);
        }
        std::vector<PALETTEENTRY> after = SystemPalette();
        // 256 entries of 4 bytes each.
        EXPECT_EQ(std::memcmp(before.data(), after.data(), 1024), 0) << "no palette action";
    }
}

// With 512 reported, the upper reserved end must still be counted from 256, which puts the first
// unflagged entry at 256 - 10 = 246.
TEST_F(PaletteHolderTest, ASystemPaletteLargerThan256IsTakenAsItsFirst256) {
    platform::testing::overrideDeviceCaps(SIZEPALETTE, 512);
    DibImage frame;
    frame.CreateBlankDib(4, 4);
    PaletteHolder holder;
    holder.CreateDibPalette(frame);
    EXPECT_EQ(holder.MakeIdentityPalette(), 1);
    std::vector<PALETTEENTRY> entries = EntriesOf(holder.palette, 600);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[245].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(entries[246].peFlags, 0);
}

// Mapping to an empty palette counts as success and leaves both pixels and table alone: pixel (4,
// 3) keeps 4 * 5 + 3 = 23.
TEST_F(PaletteHolderTest, AnEmptyHolderMakesNoIdentityAndMapsNothing) {
    PaletteHolder holder;
    std::vector<PALETTEENTRY> before = SystemPalette();
    EXPECT_EQ(holder.MakeIdentityPalette(), 0);
    EXPECT_EQ(std::memcmp(before.data(), SystemPalette().data(), 1024), 0);
    DibImage image;
    MakePicture(image, 5, 5, [](int x, int y) { return uint8_t(x * 5 + y); });
    EXPECT_EQ(MapDibToPalette(image, holder.palette), 1);
    EXPECT_EQ(PixelAt(image, 4, 3), 23);
    EXPECT_EQ(ColourEntry(image, 200).rgbRed, 200);
}

// The colours are all distinct, so each value finds its own index again. Rows of 641 have 3 fill
// bytes, which are compared too.
TEST_F(PaletteHolderTest, RemappingToAPaletteOfTheSameColoursChangesNoPixel) {
    DibImage image;
    MakePicture(image, 641, 3, [](int x, int y) { return uint8_t(x + y); });
    GiveDistinctColours(image);
    PaletteHolder holder;
    holder.CreateDibPalette(image);
    std::vector<uint8_t> before = PixelBlock(image);
    EXPECT_EQ(MapDibToPalette(image, holder.palette), 1);
    EXPECT_EQ(PixelBlock(image), before);
}

TEST_F(PaletteHolderTest, RemappingTranslatesEveryByteAndCopiesThePalettesColours) {
    DibImage source;
    source.CreateBlankDib(4, 4);
    GiveDistinctColours(source);
    PaletteHolder holder;
    holder.CreateDibPalette(source);  // entry i: red i, blue 255 - i

    DibImage image;
    MakePicture(image, 5, 2, [](int x, int y) { return uint8_t(10 * x + y); });
    // Pixel value v of the image means the palette's colour 200 - v.
    for (int v = 0; v < 256; ++v) {
        // Value 0 means colour 200, and value 201 wraps round to 255. Pixel (4, 1) holds 41 and so
        // has to become 159.
        int target = (200 - v + 256) % 256;
        SetColourEntry(image, v, {BYTE(255 - target), 7, BYTE(target), 0x5A});
    }
    {
        // biClrImportant is the last header field, directly before the colour table, so a table
        // write that began too early would change it.
        BlockLock header(image.headerBlock);
        reinterpret_cast<BITMAPINFOHEADER*>(header.bytes())->biClrImportant = 77;
    }
    EXPECT_EQ(MapDibToPalette(image, holder.palette), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(image, x, y), uint8_t(200 - 10 * x - y));
    std::vector<uint8_t> block = PixelBlock(image);
    // Rows are 5 pixels in 8 bytes, so byte 5 is the first fill byte. It was 0 and becomes 200
    // like a pixel of value 0.
    EXPECT_EQ(block[5], 200) << "the row fill is translated too";
    for (int j = 0; j < 256; ++j) {
        RGBQUAD entry = ColourEntry(image, j);
        EXPECT_EQ(entry.rgbRed, j);
        EXPECT_EQ(entry.rgbBlue, 255 - j);
        EXPECT_EQ(entry.rgbReserved, 0x5A) << "the reserved byte stays";
    }
    EXPECT_EQ(HeaderOf(image).biClrImportant, 77u);
    EXPECT_EQ(HeaderOf(image).biWidth, 5);
}

// Blank pixels have value 0, which is black in the red ramp, and the match must be entry 0 of the
// identity palette. Any other index would no longer count as background when the buffer is filled
// or drawn on.
TEST_F(PaletteHolderTest, ABlankBufferStaysBackgroundAndTakesThePalettesColours) {
    DibImage frame;
    frame.LoadDibResource(kProgram, 1001);
    PaletteHolder holder;
    holder.CreateDibPalette(frame);
    holder.MakeIdentityPalette();
    DibImage buffer;
    buffer.CreateBlankDib(641, 480);
    MapDibToPalette(buffer, holder.palette);
    std::vector<uint8_t> pixels = PixelBlock(buffer);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }));
    std::vector<PALETTEENTRY> entries = EntriesOf(holder.palette);
    for (int j = 0; j < 256; ++j) EXPECT_TRUE(SameColour(entries[j], ColourEntry(buffer, j))) << j;
}

// With 16 colours counted, value 200 has no colour of its own and must become 0. If the count were
// ignored, its ramp colour would match entry 200 instead. Value 1 is pure red and finds entry 255.
TEST_F(PaletteHolderTest, ValuesBeyondACountedTableBecomeTheBackground) {
    DibImage image;
    MakePicture(image, 4, 1, [](int x, int) { return uint8_t(x == 0 ? 1 : 200); });
    {
        BlockLock header(image.headerBlock);
        reinterpret_cast<BITMAPINFOHEADER*>(header.bytes())->biClrUsed = 16;
    }
    SetColourEntry(image, 1, {0, 0, 255, 0});
    DibImage source;
    source.CreateBlankDib(4, 4);  // the red ramp: entry 255 is pure red
    PaletteHolder holder;
    holder.CreateDibPalette(source);
    MapDibToPalette(image, holder.palette);
    EXPECT_EQ(PixelAt(image, 0, 0), 255);
    EXPECT_EQ(PixelAt(image, 1, 0), 0);
}

}  // namespace
