// The built-in font: which glyph each code page 932 byte sequence shows, and
// the generator that builds the table from hex font files.
#include "gdi/font.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "gdi/font_table.h"
#include "support/temp_dir.h"

namespace {

using platform::gdi::Glyph;
using platform::gdi::glyphAt;
using platform::gdi::textWidth;
namespace ft = platform::gdi::font_table;

// A glyph's bits as hex digits, row after row, the way hex font files write
// them.
std::string hexOf(const Glyph& glyph) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // A row takes width / 8 bytes, so a narrow glyph of 16 rows gives 32 digits and a wide one 64.
    for (int i = 0; i < ft::kHeight * glyph.width / 8; ++i) {
        out += kDigits[glyph.rows[i] >> 4];
        out += kDigits[glyph.rows[i] & 15];
    }
    return out;
}

std::string repeat(const std::string& part, int times) {
    std::string out;
    while (times-- > 0) out += part;
    return out;
}

// Three opening rows, ten side rows and three closing ones make the 16 bytes of a narrow box.
const std::string kHalfBox = "00007E" + repeat("42", 10) + "7E0000";
// Two bytes per row here: two opening rows, twelve side rows and two closing ones, 64 digits in
// total.
const std::string kFullBox = "00007FFE" + repeat("4002", 12) + "7FFE0000";

Glyph glyphOf(const std::string& bytes, int expectedLength) {
    int length = 0;
    // The byte count is passed along, so a lead byte at the end of the string is seen as having no
    // partner.
    const Glyph glyph = glyphAt(bytes.data(), static_cast<int>(bytes.size()), &length);
    EXPECT_EQ(length, expectedLength) << "bytes of the character";
    return glyph;
}

TEST(Font, EveryKindOfCharacterShowsItsGlyphOrABox) {
    struct Case {
        const char* what;
        std::string bytes;
        int length;
        int width;
        std::string hex;  // empty: not a box, and not all blank
    };
    // The length tells a text loop how far to move on. An unassigned pair uses up two bytes and
    // shows the wide box; a lead byte without a valid trail byte uses up one and shows the narrow
    // box, which leaves the blank after it to be read as a character of its own.
    const Case cases[] = {
        {"ASCII letter", "A", 1, 8, "0000000018242442427E424242420000"},
        {"half-width katakana", "\xB1", 1, 8, "00007F01090A0A080808081010202000"},
        // The Japanese forms win over the general ones.
        {"hiragana", "\x82\xA0", 2, 16,
         "00000100010001601F800200022003F806240A421282210222041C0800300000"},
        {"kanji", "\x88\xEA", 2, 16, ""},
        {"circled digit one, of the row 13 specials", "\x87\x40", 2, 16, ""},
        {"single byte code page 932 does not encode", "\x80", 1, 8, kHalfBox},
        {"control byte", "\x01", 1, 8, kHalfBox},
        {"user-defined character, no glyph", "\xF0\x40", 2, 16, kFullBox},
        {"pair code page 932 leaves unassigned", "\x85\x40", 2, 16, kFullBox},
        {"lead byte at the end", "\x82", 1, 8, kHalfBox},
        {"lead byte before a blank", "\x82 ", 1, 8, kHalfBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Glyph glyph = glyphOf(c.bytes, c.length);
        // Stops here on a wrong width, since `hexOf` takes the number of bytes to read from it.
        ASSERT_EQ(glyph.width, c.width);
        const std::string hex = hexOf(glyph);
        if (!c.hex.empty()) {
            EXPECT_EQ(hex, c.hex);
        } else {
            EXPECT_NE(hex, kFullBox);
            EXPECT_NE(hex.find_first_not_of('0'), std::string::npos);
        }
    }
}

TEST(Font, TextWidthAddsEightPerSingleAndSixteenPerDoubleByteCharacter) {
    EXPECT_EQ(textWidth("A\x82\xA0\xB1", 4), 32);
    EXPECT_EQ(textWidth("AB\x82", 3), 24);   // a lone lead byte is one narrow box
    EXPECT_EQ(textWidth("\x82\xA0", 1), 8);  // a count that cuts the pair
    EXPECT_EQ(textWidth("", 0), 0);
}

// --- The generator -----------------------------------------------------------

int runGenerator(const std::string& output, const std::string& fonts) {
    // The shell splits `fonts` at its blanks, which lets one string carry several files; the paths
    // themselves must therefore contain none.
    const std::string command =
        std::string(TALMIR_MAKE_FONT) + " " + output + " " + fonts + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tableHalf(const std::string& table, uint8_t byte) {
    return table.substr(static_cast<size_t>(byte) * ft::kHalfBytes, ft::kHalfBytes);
}

std::string tableFull(const std::string& table, uint8_t lead, uint8_t trail) {
    // A wide glyph is found in two steps: the cell of the byte pair holds a two-byte number, low
    // byte first, and that number picks the glyph. Bytes 0x34 0x12 mean 0x1234; the casts keep a
    // byte of 0x80 or more from becoming negative.
    const size_t cell = ft::kCellsOffset + 2 * static_cast<size_t>(ft::cellIndex(lead, trail));
    const size_t number = static_cast<uint8_t>(table[cell]) | static_cast<uint8_t>(table[cell + 1])
                                                                  << 8;
    return table.substr(ft::kFullGlyphsOffset + number * ft::kFullBytes, ft::kFullBytes);
}

TEST(FontGenerator, TakesTheFirstFilesGlyphCentresNarrowOnesAndBoxesTheRest) {
    testing_support::TempDir dir;
    const std::string first = dir.file("first.hex"), second = dir.file("second.hex");
    // 'A' in both files, the first one's wins; U+3042 only narrow; U+3044 full width.
    testing_support::writeFile(first,
                               "0041:FF000000000000000000000000000000\n"
                               "3042:80000000000000000000000000000001\n");
    // 'A' has its full row one lower here, so the row in which it appears shows whose glyph was
    // taken; 'B' is found in this file alone.
    testing_support::writeFile(second,
                               "0041:00FF0000000000000000000000000000\n"
                               "0042:0000FF00000000000000000000000000\n"
                               "3044:" +
                                   std::string(62, '0') + "12\n");
    const std::string out = dir.file("font.bin");
    ASSERT_EQ(runGenerator(out, first + " " + second), 0);
    const std::string table = testing_support::readFile(out);
    // The checks below cut pieces out of the table, and `substr` throws when it starts past the
    // end.
    ASSERT_GT(table.size(), static_cast<size_t>(ft::kFullGlyphsOffset));
    EXPECT_EQ(static_cast<uint8_t>(tableHalf(table, 'A')[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(tableHalf(table, 'B')[2]), 0xFF);
    EXPECT_EQ(tableHalf(table, 'C'), tableHalf(table, 0x80)) << "both boxes";

    const std::string a = tableFull(table, 0x82, 0xA0);  // U+3042
    // Row 0x80 placed in a 16-pixel row with (16 - 8) / 2 = 4 blank pixels before it is 0x0800,
    // and the last row 0x01 becomes 0x0010, bytes 30 and 31.
    EXPECT_EQ(static_cast<uint8_t>(a[0]), 0x08) << "the narrow glyph moves 4 pixels right";
    EXPECT_EQ(static_cast<uint8_t>(a[1]), 0x00);
    EXPECT_EQ(static_cast<uint8_t>(a[30]), 0x00);
    EXPECT_EQ(static_cast<uint8_t>(a[31]), 0x10);
    EXPECT_EQ(static_cast<uint8_t>(tableFull(table, 0x82, 0xA2)[31]), 0x12);  // U+3044
    EXPECT_EQ(tableFull(table, 0x82, 0xA4), tableFull(table, 0x85, 0x40)) << "both boxes";
}

TEST(FontGenerator, ABrokenLineOrAMissingFileFailsAndWritesNothing) {
    testing_support::TempDir dir;
    const std::string broken = dir.file("broken.hex");
    // The first line is well formed and the second has just three digits, so one good glyph must
    // not be enough to produce a table.
    testing_support::writeFile(broken, "0041:0000000018242442427E424242420000\n0042:123\n");
    for (const std::string& fonts : {broken, dir.file("missing.hex")}) {
        SCOPED_TRACE(fonts);
        const std::string out = dir.file("font.bin");
        EXPECT_EQ(runGenerator(out, fonts), 1);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
    }
}

}  // namespace
