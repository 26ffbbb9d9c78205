// Logical palettes, the system palette and realization on the palette device.
#include <gtest/gtest.h>

#include <vector>

#include "core/faults.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::freshScreen;
using platform::DisplayKind;
namespace faults = platform::faults;

// A LOGPALETTE with room for `entries`.
class Description {
public:
    // Four bytes hold the version and the count, and each entry takes four more. Room for at least
    // one entry is kept because LOGPALETTE itself declares one: 0 entries still give 8 bytes, 1025
    // give 4104.
    explicit Description(const std::vector<PALETTEENTRY>& entries, WORD version = 0x300)
        : bytes_(4 + 4 * std::max<size_t>(entries.size(), 1)) {
        LOGPALETTE* p = get();
        p->palVersion = version;
        p->palNumEntries = static_cast<WORD>(entries.size());
        std::copy(entries.begin(), entries.end(), p->palPalEntry);
    }
    // Points into `bytes_`, so it is good only while the Description lives.
    LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(bytes_.data()); }

private:
    std::vector<uint8_t> bytes_;  // as wide as LOGPALETTE's entries need
};

// The description is gone when this returns, so the palette must not depend on its memory. A
// failed creation comes back as the null handle, which the fault test relies on.
HPALETTE makePalette(const std::vector<PALETTEENTRY>& entries) {
    Description d(entries);
    return CreatePalette(d.get());
}

// `count` colours that none of the static colours equals, all distinct.
std::vector<PALETTEENTRY> distinctColours(int count, BYTE flags) {
    std::vector<PALETTEENTRY> out;
    // Red wraps after 256 entries, but blue has moved by then: entry 0 is (0, 7, 255) and entry
    // 256 is (0, 7, 127). That keeps the 300 colours of the largest realization here distinct. The
    // constant green of 7 sets them apart from the static colours.
    for (int i = 0; i < count; ++i)
        out.push_back(PALETTEENTRY{static_cast<BYTE>(i), 7, static_cast<BYTE>(255 - i / 2), flags});
    return out;
}

// Expects all 256 entries, so it suits the palette device only; on true colour the same call reads
// none.
std::vector<PALETTEENTRY> systemPalette(HDC dc) {
    std::vector<PALETTEENTRY> out(256);
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, out.data()), 256);
    return out;
}

// Flags are left out on purpose: a logical entry may carry PC_NOCOLLAPSE while the system entry
// made from it reads back with flags 0.
bool sameRgb(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Selects with FALSE, as a foreground palette, and puts the previous one back afterwards; the
// system palette keeps the realized colours, which the tests read next. The result counts the
// system entries the palette takes, not those whose colour changed: realizing an identity palette
// twice gives 236 both times.
UINT realizeForeground(HDC dc, HPALETTE palette) {
    const HPALETTE previous = SelectPalette(dc, palette, FALSE);
    const UINT result = RealizePalette(dc);
    SelectPalette(dc, previous, FALSE);
    return result;
}

class Palettes : public ::testing::Test {
protected:
    // The screen is reset before the context is fetched, so each test starts from an untouched
    // system palette and `dc` belongs to the new screen.
    void SetUp() override {
        freshScreen(DisplayKind::Palette);
        faults::clearAll();
        dc = GetDC(HWND{});
        ASSERT_NE(dc, HDC{});
    }
    void TearDown() override {
        ReleaseDC(HWND{}, dc);
        // A fault left armed by a test that ended early would otherwise make palettes fail in
        // later tests.
        faults::clearAll();
    }
    HDC dc{};
};

TEST_F(Palettes, CreatePaletteTakesVersion0x300AndOneTo1024Entries) {
    struct Case {
        WORD version;
        int count;
        bool made;
    };
    // Both ends of the allowed range and the first count outside each, then a good count with a
    // wrong version.
    static const Case kCases[] = {
        {0x300, 1, true},     {0x300, 1024, true}, {0x300, 0, false},
        {0x300, 1025, false}, {0x200, 16, false},
    };
    for (const Case& c : kCases) {
        Description d(distinctColours(c.count, 0), c.version);
        const HPALETTE p = CreatePalette(d.get());
        EXPECT_EQ(p != HPALETTE{}, c.made) << "version " << c.version << " count " << c.count;
        if (p != HPALETTE{}) {
            // With no buffer and a count of 0, GetPaletteEntries returns the palette's size; the
            // other tests use the same query.
            EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), c.count);
            EXPECT_TRUE(DeleteObject(p));
        }
    }
    EXPECT_EQ(CreatePalette(nullptr), HPALETTE{});
}

TEST_F(Palettes, CreatePaletteFailsOnPurposeWhenTheFaultIsArmed) {
    // The 1 is the number of creations still let through: the first palette is made, the second
    // fails, and clearing the fault lets the third succeed.
    faults::failAfter(faults::Kind::CreatePalette, 1);
    const HPALETTE first = makePalette(distinctColours(4, 0));
    EXPECT_NE(first, HPALETTE{});
    EXPECT_EQ(makePalette(distinctColours(4, 0)), HPALETTE{});
    faults::clear(faults::Kind::CreatePalette);
    EXPECT_NE(makePalette(distinctColours(4, 0)), HPALETTE{});
}

TEST_F(Palettes, EntriesAreReadWrittenAndResizedWithinTheirRange) {
    const HPALETTE p = makePalette(distinctColours(8, PC_NOCOLLAPSE));
    std::vector<PALETTEENTRY> got(8);
    EXPECT_EQ(GetPaletteEntries(p, 6, 5, got.data()), 2);  // only entries 6 and 7 exist
    EXPECT_EQ(got[0].peRed, 6);
    EXPECT_EQ(got[0].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(GetPaletteEntries(p, 8, 1, got.data()), 0);

    const PALETTEENTRY written[3] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}};
    // Three entries are offered at index 6 of a palette of 8, so only 6 and 7 are written and the
    // third is dropped. Entry 7 therefore reads back as the second colour.
    EXPECT_EQ(SetPaletteEntries(p, 6, 3, written), 2);
    EXPECT_EQ(GetPaletteEntries(p, 7, 1, got.data()), 1);
    EXPECT_EQ(got[0].peRed, 2);

    ASSERT_TRUE(ResizePalette(p, 10));
    EXPECT_EQ(GetPaletteEntries(p, 8, 2, got.data()), 2);
    EXPECT_EQ(got[0].peRed | got[0].peGreen | got[0].peBlue | got[1].peRed, 0);  // new: black
    ASSERT_TRUE(ResizePalette(p, 3));
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 3);
    EXPECT_FALSE(ResizePalette(p, 0));
    EXPECT_FALSE(ResizePalette(p, 1025));
    // The refused sizes 0 and 1025 must leave the palette at the 3 entries it had.
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 3);
}

TEST_F(Palettes, TheDefaultPaletteHoldsTheStaticColoursAndCannotBeChanged) {
    const HPALETTE stock = GetStockObject(DEFAULT_PALETTE);
    std::vector<PALETTEENTRY> got(20);
    ASSERT_EQ(GetPaletteEntries(stock, 0, 20, got.data()), 20);
    const std::vector<PALETTEENTRY> system = systemPalette(dc);
    // The 20 static colours sit at the two ends of the system palette but side by side in the
    // default one: its entries 0 to 9 match system entries 0 to 9, and 10 to 19 match 246 to 255.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(sameRgb(got[i], system[i])) << i;
        EXPECT_TRUE(sameRgb(got[10 + i], system[246 + i])) << i;
    }
    EXPECT_EQ(SetPaletteEntries(stock, 0, 1, got.data()), 0);
    EXPECT_FALSE(ResizePalette(stock, 30));
    // Deleting reports success although nothing goes away; the size of 20 on the next line shows
    // the palette is still there.
    EXPECT_TRUE(DeleteObject(stock));  // a stock object stays
    EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20);
}

TEST_F(Palettes, NearestIndexIsAnExactMatchElseTheLeastSquaredDistanceLowestFirst) {
    const HPALETTE p = makePalette({
        {10, 0, 0, 0},      // 0: distance 100 from black
        {0, 6, 6, 0},       // 1: distance 72 from black, though farther summed plainly
        {0, 6, 6, 0},       // 2: the same colour as 1
        {200, 100, 50, 0},  // 3
        {201, 100, 50, 0},  // 4
        {199, 100, 50, 0},  // 5: as near to 200 as 4 is
    });
    struct Case {
        COLORREF colour;
        UINT index;
    };
    // Black picks entry 1, as 36 + 36 = 72 is below 100, though a plain sum would favour entry 0
    // with 10 against 12. (200, 100, 51) is 1 away from entry 3 and 2 away from entries 4 and 5.
    // (30, 0, 0) is 400 from entry 0 and 972 from entry 1.
    static const Case kCases[] = {
        {RGB(0, 0, 0), 1},
        {RGB(0, 6, 6), 1},
        {RGB(201, 100, 50), 4},
        {RGB(200, 100, 50), 3},
        {RGB(200, 100, 51), 3},
        {RGB(30, 0, 0), 0},
        {RGB(201, 100, 50) | 0x02000000, 4},  // the flag byte is not a colour
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GetNearestPaletteIndex(p, c.colour), c.index) << std::hex << c.colour;
    // 199 and 201 tie for 200: without 3, the lower index of the two wins.
    const HPALETTE tie = makePalette({{201, 100, 50, 0}, {199, 100, 50, 0}});
    EXPECT_EQ(GetNearestPaletteIndex(tie, RGB(200, 100, 50)), 0);
    EXPECT_EQ(GetNearestPaletteIndex(HPALETTE{}, RGB(0, 0, 0)), 0xFFFF);
}

TEST_F(Palettes, SelectPaletteReturnsThePreviousOneStartingWithTheDefault) {
    const HPALETTE p = makePalette(distinctColours(4, 0));
    const HPALETTE stock = GetStockObject(DEFAULT_PALETTE);
    EXPECT_EQ(SelectPalette(dc, p, FALSE), stock);
    EXPECT_EQ(SelectPalette(dc, stock, FALSE), p);
    EXPECT_EQ(SelectPalette(dc, HPALETTE{}, FALSE), HPALETTE{});
    EXPECT_EQ(SelectPalette(HDC{}, p, FALSE), HPALETTE{});
    // A valid handle of the wrong kind: the brush's value is wrapped as a palette handle so that
    // the call has to check the object itself.
    const HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    EXPECT_EQ(SelectPalette(dc, HPALETTE{brush.value}, FALSE), HPALETTE{});
}

TEST_F(Palettes, DeletingASelectedPaletteWorksAndTheContextFallsBackToTheDefault) {
    const HPALETTE p = makePalette(distinctColours(4, 0));
    SelectPalette(dc, p, FALSE);
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(p));
    const HPALETTE stock = GetStockObject(DEFAULT_PALETTE);
    // SelectPalette returns what was selected before, so getting the stock palette here shows that
    // the context had already dropped the deleted one.
    EXPECT_EQ(SelectPalette(dc, stock, FALSE), stock);
}

TEST_F(Palettes, ForegroundRealizationFillsTheFreeEntriesInOrder) {
    const std::vector<PALETTEENTRY> colours = distinctColours(236, PC_NOCOLLAPSE);
    const HPALETTE p = makePalette(colours);
    const std::vector<PALETTEENTRY> before = systemPalette(dc);
    EXPECT_EQ(realizeForeground(dc, p), 236);
    const std::vector<PALETTEENTRY> after = systemPalette(dc);
    for (int i = 0; i < 256; ++i) {
        // 256 entries less 20 static ones leave 236 free, from 10 to 245. Logical entry 0 lands at
        // 10 and entry 235 at 245; both ends keep their earlier colours.
        const PALETTEENTRY& expected = (i >= 10 && i < 246) ? colours[i - 10] : before[i];
        EXPECT_TRUE(sameRgb(after[i], expected)) << "entry " << i;
        EXPECT_EQ(after[i].peFlags, 0) << "entry " << i;
    }
}

TEST_F(Palettes, EntriesCollapseOntoStaticAndEarlierColoursUnlessNoCollapse) {
    const PALETTEENTRY red{255, 0, 0, 0};  // static entry 249
    const PALETTEENTRY teal{1, 90, 90, 0};
    const HPALETTE p = makePalette({
        red,                         // collapses onto 249
        teal,                        // takes 10
        teal,                        // collapses onto 10
        {1, 90, 90, PC_NOCOLLAPSE},  // takes 11 all the same
        {255, 0, 0, PC_NOCOLLAPSE},  // takes 12 though a static entry has it
    });
    // Five logical entries take only three system entries, because the two that collapse use up
    // none. Entry 13 staying black confirms that nothing went further.
    EXPECT_EQ(realizeForeground(dc, p), 3);
    const std::vector<PALETTEENTRY> s = systemPalette(dc);
    EXPECT_TRUE(sameRgb(s[10], teal));
    EXPECT_TRUE(sameRgb(s[11], teal));
    EXPECT_TRUE(sameRgb(s[12], red));
    EXPECT_EQ(s[13].peRed | s[13].peGreen | s[13].peBlue, 0);
}

TEST_F(Palettes, WithNoFreeEntryLeftTheRestMapToTheNearestColour) {
    const std::vector<PALETTEENTRY> colours = distinctColours(300, PC_NOCOLLAPSE);
    // The first 236 of the 300 colours fill entries 10 to 245. The other 64 get no entry of their
    // own, and static entry 246 must not be overwritten for them.
    EXPECT_EQ(realizeForeground(dc, makePalette(colours)), 236);
    const std::vector<PALETTEENTRY> s = systemPalette(dc);
    EXPECT_TRUE(sameRgb(s[245], colours[235]));
    EXPECT_TRUE(sameRgb(s[246], (PALETTEENTRY{255, 251, 240, 0})));
}

TEST_F(Palettes, ANewForegroundRealizationTakesTheEntriesOfThePreviousOne) {
    realizeForeground(dc, makePalette(distinctColours(5, PC_NOCOLLAPSE)));
    const std::vector<PALETTEENTRY> second = {{9, 9, 9, PC_NOCOLLAPSE}, {8, 8, 8, PC_NOCOLLAPSE}};
    // The second palette starts at entry 10 again rather than after the five entries of the first.
    EXPECT_EQ(realizeForeground(dc, makePalette(second)), 2);
    const std::vector<PALETTEENTRY> s = systemPalette(dc);
    EXPECT_TRUE(sameRgb(s[10], second[0]));
    EXPECT_TRUE(sameRgb(s[11], second[1]));
}

TEST_F(Palettes, BackgroundRealizationChangesNothing) {
    platform::gdi::Screen& screen = platform::gdi::screen();
    const uint32_t generation = screen.paletteGeneration();
    const HPALETTE p = makePalette(distinctColours(20, PC_NOCOLLAPSE));
    // TRUE asks for the background, so realizing takes no entries. Entry 10 would show a green of
    // 7 had the palette's first colour reached it.
    SelectPalette(dc, p, TRUE);
    EXPECT_EQ(RealizePalette(dc), 0);
    EXPECT_EQ(screen.paletteGeneration(), generation);
    EXPECT_EQ(systemPalette(dc)[10].peGreen, 0);
}

TEST_F(Palettes, AChangedSystemPaletteDirtiesTheScreenAndAnUnchangedOneDoesNot) {
    platform::gdi::Screen& screen = platform::gdi::screen();
    const HPALETTE p = makePalette(distinctColours(3, PC_NOCOLLAPSE));
    // Empties the list of changed areas first, so that what is taken below comes from the
    // realization alone.
    screen.takeDirty();
    realizeForeground(dc, p);
    // Any pixel may use a changed entry, so the whole screen is reported, as one rectangle.
    EXPECT_EQ(screen.takeDirty(), std::vector<platform::Rect>{screen.bounds()});
    const uint32_t generation = screen.paletteGeneration();
    realizeForeground(dc, p);  // the same colours land in the same entries
    EXPECT_EQ(screen.paletteGeneration(), generation);
    EXPECT_FALSE(screen.hasDirty());
}

TEST_F(Palettes, SystemPaletteUseSwitchesBetweenTwentyAndTwoFixedEntries) {
    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), SYSPAL_STATIC);
    EXPECT_EQ(SetSystemPaletteUse(dc, 7), 0);  // not a use: nothing changes
    // Without the statics a palette may take every entry but black and white.
    const std::vector<PALETTEENTRY> colours = distinctColours(254, PC_NOCOLLAPSE);
    // Only entries 0 and 255 stay fixed, so 254 are free and logical entry 0 lands at 1 instead of
    // 10.
    EXPECT_EQ(realizeForeground(dc, makePalette(colours)), 254);
    std::vector<PALETTEENTRY> s = systemPalette(dc);
    EXPECT_TRUE(sameRgb(s[0], (PALETTEENTRY{0, 0, 0, 0})));
    EXPECT_TRUE(sameRgb(s[1], colours[0]));
    EXPECT_TRUE(sameRgb(s[254], colours[253]));
    EXPECT_TRUE(sameRgb(s[255], (PALETTEENTRY{255, 255, 255, 0})));

    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_STATIC), SYSPAL_NOSTATIC);
    // `s` is a copy and has to be read again. Going back to the static use restores the colours
    // that the palette had overwritten at entries 1 and 254.
    s = systemPalette(dc);
    EXPECT_TRUE(sameRgb(s[1], (PALETTEENTRY{128, 0, 0, 0})));
    EXPECT_TRUE(sameRgb(s[254], (PALETTEENTRY{0, 255, 255, 0})));
    // The entries between are free again: a new palette starts at 10.
    const std::vector<PALETTEENTRY> next = {{3, 3, 3, PC_NOCOLLAPSE}};
    EXPECT_EQ(realizeForeground(dc, makePalette(next)), 1);
    EXPECT_TRUE(sameRgb(systemPalette(dc)[10], next[0]));
}

// What the saver does to make an identity palette: reset the system palette,
// realize a 256-colour palette whose ends are the static colours, read the
// system palette back and mark the entries between the statics no-collapse.
TEST_F(Palettes, AnIdentityPaletteRealizesOntoItselfEntryForEntry) {
    std::vector<PALETTEENTRY> colours(256);
    const std::vector<PALETTEENTRY> middle = distinctColours(236, 0);
    const std::vector<PALETTEENTRY> start = systemPalette(dc);
    // The ends are copied from the system palette before it is touched, so each equals the static
    // colour at its own index.
    for (int i = 0; i < 256; ++i) colours[i] = (i >= 10 && i < 246) ? middle[i - 10] : start[i];
    const HPALETTE p = makePalette(colours);

    // The pair of calls matters, not the final use, which is the one it began with: dropping and
    // restoring the statics frees the entries between them.
    SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
    SetSystemPaletteUse(dc, SYSPAL_STATIC);
    // The 20 end entries collapse onto the statics they equal, and the 236 in the middle take 10
    // to 245 in order, so every logical index meets the same system index.
    EXPECT_EQ(realizeForeground(dc, p), 236);
    std::vector<PALETTEENTRY> identity = systemPalette(dc);
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(sameRgb(identity[i], colours[i])) << "entry " << i;
        // Entries marked no-collapse take a place of their own even when their colour occurs
        // elsewhere, which keeps the middle in step with its indices. The ends stay unmarked,
        // since they have to collapse onto the statics.
        identity[i].peFlags = (i >= 10 && i < 246) ? PC_NOCOLLAPSE : 0;
    }
    ASSERT_TRUE(ResizePalette(p, 256));
    ASSERT_EQ(SetPaletteEntries(p, 0, 256, identity.data()), 256);

    // Realized again, it leaves the system palette as it is.
    const uint32_t generation = platform::gdi::screen().paletteGeneration();
    // The count is 236 again, but the generation does not move because every colour lands where it
    // already was.
    EXPECT_EQ(realizeForeground(dc, p), 236);
    EXPECT_EQ(platform::gdi::screen().paletteGeneration(), generation);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(
            GetNearestPaletteIndex(p, RGB(colours[i].peRed, colours[i].peGreen, colours[i].peBlue)),
            i);
}

// Stands outside the fixture, whose set-up always makes a palette device.
TEST(PalettesOnTrueColour, RealizationAndTheSystemPaletteDoNothing) {
    freshScreen(DisplayKind::TrueColor);
    const HDC dc = GetDC(HWND{});
    const HPALETTE p = makePalette(distinctColours(16, PC_NOCOLLAPSE));
    EXPECT_NE(p, HPALETTE{});
    SelectPalette(dc, p, FALSE);
    EXPECT_EQ(RealizePalette(dc), 0);
    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), 0);
    PALETTEENTRY entry{};
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 1, &entry), 0);
    // Logical palettes still answer without a system palette: entry 5 is (5, 7, 255 - 5 / 2), that
    // is (5, 7, 253), an exact match.
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(5, 7, 253)), 5);
    ReleaseDC(HWND{}, dc);
}

}  // namespace
