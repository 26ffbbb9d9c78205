/*
 * Checks the platform's string calls, its wsprintf and the code page 932 conversions against fixed
 * byte strings. The recurring rule is that a lead byte and its trail byte form one character: a
 * trail byte may look like an ASCII letter or a backslash but must not be treated as one. The
 * tests share only constants and a small helper, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp932.h"
#include "platform.h"

namespace {

// "パスワード" and "ソ" (0x83 0x5C: its trail byte is the backslash).
const std::string kPassword = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";
const std::string kSo = "\x83\x5C";

// Reduces a comparison result to -1, 0 or 1, because only the sign of lstrcmpi's result matters to
// these tests.
int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The expected value is the sign for a against b. The loop also swaps the two and expects the
// opposite sign.
struct CompareCase {
    const char* name;
    std::string a;
    std::string b;
    int expected;
};

// Bytes compare as unsigned values: 0xA0 is 160 and sorts after "a", while as a signed char it
// would be -96 and sort before it. In the last case the lead byte is followed by the NUL, which
// must end the string and not be taken as a trail byte.
TEST(StringsTest, LstrcmpiFoldsAsciiLettersOnly) {
    const CompareCase cases[] = {
        {"equal", "abc", "abc", 0},
        {"letter case", "/S", "/s", 0},
        {"whole string", "/s5", "/s", 1},
        {"blank counts", " /s", "/s", -1},
        {"empty", "", "", 0},
        {"empty first", "", "c", -1},
        {"order", "abc", "abd", -1},
        {"double-byte equal", kPassword, kPassword, 0},
        // 0x83 0x61 and 0x83 0x41 differ: the trail byte is not a letter.
        {"trail bytes never folded", "\x83\x61", "\x83\x41", 1},
        {"single-byte after double-byte folded", kSo + "a", kSo + "A", 0},
        {"unsigned bytes", "\xA0", "a", 1},
        {"lead byte before the end", "x\x83", "X\x83", 0},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(sign(lstrcmpi(c.a.c_str(), c.b.c_str())), c.expected) << c.name;
        EXPECT_EQ(sign(lstrcmpi(c.b.c_str(), c.a.c_str())), -c.expected) << c.name;
    }
}

TEST(StringsTest, LstrcmpIsCaseSensitive) {
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    EXPECT_LT(lstrcmp("ABC", "abc"), 0);
    EXPECT_GT(lstrcmp("\x83\x61", "\x83\x41"), 0);
}

// The signs @ [ ` { are the direct neighbours of the two letter ranges, so a range that is one too
// wide would change them. A blank cannot be a trail byte, so the letter after it is still mapped.
TEST(StringsTest, AnsiUpperMapsLettersButNoTrailByte) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"password-1", "PASSWORD-1"},
        {"azAZ@[`{", "AZAZ@[`{"},
        {"\x83\x61x", "\x83\x61X"},  // 0x61 after a lead byte is a trail byte
        {"x\x83 a", "X\x83 A"},      // a lead byte before a blank stands alone
        {"\xB1\xB2q", "\xB1\xB2Q"},  // half-width katakana are single bytes
        {"", ""},
    };
    for (Case& c : cases) {
        std::string text = c.text;
        // The conversion works in place and returns its argument, hence the copy: the case's own
        // text stays unchanged for the failure message.
        EXPECT_EQ(AnsiUpper(text.data()), text.data());
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(StringsTest, AnsiUpperOfASingleCharacter) {
    // AnsiUpper also accepts a character in place of a pointer, recognised by its small value. The
    // casts pass the character that way and read the result back as a number.
    const auto character = [](unsigned value) {
        return reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{value})));
    };
    EXPECT_EQ(character('q'), uintptr_t{'Q'});
    EXPECT_EQ(character('7'), uintptr_t{'7'});
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(StringsTest, LengthCopyAndLeadBytes) {
    EXPECT_EQ(lstrlen(kPassword.c_str()), 10);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    // Filled with 'x' so that a write past the NUL at index 3 would show at index 4.
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');

    // The lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC. Both ends of each range are tested, along
    // with values outside them.
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(0x9F));
    EXPECT_TRUE(IsDBCSLeadByte(0xE0));
    EXPECT_TRUE(IsDBCSLeadByte(0xFC));
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_FALSE(IsDBCSLeadByte(0xA0));
    EXPECT_FALSE(IsDBCSLeadByte(0xB1));  // half-width katakana
    EXPECT_FALSE(IsDBCSLeadByte(0xFD));
    EXPECT_FALSE(IsDBCSLeadByte('A'));
}

TEST(WsprintfTest, FormatsLikeThePlatform) {
    char buffer[1100];
    // Formats into the shared buffer and checks that the returned length equals the text's length.
    const auto format = [&](auto... args) {
        const int length = wsprintf(buffer, args...);
        EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
        return std::string(buffer);
    };
    EXPECT_EQ(format("%u", 0), "0");
    EXPECT_EQ(format("%u", 1), "1");
    EXPECT_EQ(format("%u", 65535), "65535");
    EXPECT_EQ(format("%u", -1), "65535");     // a 16-bit value
    EXPECT_EQ(format("%u", 65536 + 7), "7");  // only its low 16 bits
    EXPECT_EQ(format("%d", -5), "-5");
    // An int is 16 bits wide here: 40000 - 65536 = -25536. The l prefix selects the full 32 bits.
    EXPECT_EQ(format("%d", 40000), "-25536");
    EXPECT_EQ(format("%lu", 4000000000u), "4000000000");
    EXPECT_EQ(format("%ld", -70000), "-70000");
    EXPECT_EQ(format("%x|%X|%lx", 0xBEEF, 0xbeef, 0x12345678), "beef|BEEF|12345678");
    EXPECT_EQ(format("%5u|%-5u|%05u", 42, 42, 42), "   42|42   |00042");
    EXPECT_EQ(format("%05d|%-6d|", -42, -42), "-0042|-42   |");
    EXPECT_EQ(format("%04X", 0xA), "000A");
    EXPECT_EQ(format("[%s|%6s|%-6s]", "ab", "ab", "ab"), "[ab|    ab|ab    ]");
    EXPECT_EQ(format("%c%c%%", 'o', 'k'), "ok%");
    EXPECT_EQ(format("%s", kPassword.c_str()), kPassword);
    EXPECT_EQ(format("no arguments"), "no arguments");
    // An unknown type loses its percent sign and keeps its letter; a lone percent sign at the end
    // disappears.
    EXPECT_EQ(format("unknown %q type"), "unknown q type");
    EXPECT_EQ(format("ends with %"), "ends with ");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
}

// The limit of 1024 includes the NUL, so 1023 characters remain: 1000 from the first string and 23
// from the second. Padding made by a field width counts as well.
TEST(WsprintfTest, OutputStopsAt1024Bytes) {
    char buffer[2048];
    const std::string long1000(1000, 'a');
    EXPECT_EQ(wsprintf(buffer, "%s%s", long1000.c_str(), long1000.c_str()), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'a'));
    EXPECT_EQ(wsprintf(buffer, "%2000u", 1), 1023);
}

TEST(Cp932Test, ConvertsBothWays) {
    EXPECT_EQ(platform::cp932ToUtf8(kPassword), "パスワード");
    EXPECT_EQ(platform::utf8ToCp932("パスワード"), kPassword);
    EXPECT_EQ(platform::utf8ToCp932("ソ"), kSo);
    EXPECT_EQ(platform::utf16ToCp932(u"スクリーン セーバー").size(), 19u);
    EXPECT_EQ(platform::utf8ToCp932("\xF0\x9F\x98\x80"), std::nullopt);  // no such form
    // The character takes two UTF-16 units but gives a single '?'. utf8ToCp932 above returns
    // nothing at all for the same character.
    EXPECT_EQ(platform::utf16ToCp932(u"a\U0001F600b"), "a?b");
    // Only the lead byte is replaced; 0x40 is kept and read as '@'.
    EXPECT_EQ(platform::cp932ToUtf8("a\x85\x40z"), "a\xEF\xBF\xBD@z");  // 0x85 unmapped
    EXPECT_EQ(platform::cp932ToUtf8("end\x83"), "end\xEF\xBF\xBD");
}

}  // namespace
