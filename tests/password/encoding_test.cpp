// The stored form of passwords, against results worked out by hand from the
// scrambling steps with the seed 0x4D.
#include <gtest/gtest.h>

#include <string>

#include "password/encoding.h"

namespace {

std::string encoded(std::string text) {
    EncodePassword(text.data());
    return text;
}

struct EncodingCase {
    const char* typed;
    const char* stored;
    const char* why;
};

// Worked by hand. "a": "A" 0x41 ^ length 1 gives "@" 0x40; "@" ^ seed would
// be 0x0D, a control byte, so it stays. "z": "Z" ^ 1 is "[" and "Z" ^ seed is
// 0x17, neither storable, so the byte is kept. "ab" and "k9!" run both
// passes; "11111111111111111111" is the longest text the fields accept.
const EncodingCase kCases[] = {
    {"", "", "empty stays empty: the form of 'no password'"},
    {"a", "@", "one byte: one pass, the length then the seed"},
    {"A", "@", "upper case gives the same form"},
    {"z", "Z", "no step gives a storable byte: the byte is kept"},
    {"ab", "AC", "two bytes: forward then backward pass"},
    {"k9!", "h#R", "three bytes: index and neighbour steps take effect"},
    {"K9!", "h#R", "the same in upper case"},
    {"11111111111111111111", "|j3ZH4xe9@V.yDR*y|$\\", "twenty bytes"},
};

TEST(EncodePassword, MatchesTheHandWorkedTable) {
    for (const EncodingCase& c : kCases)
        EXPECT_EQ(encoded(c.typed), c.stored) << c.why << " (typed \"" << c.typed << "\")";
}

TEST(EncodePassword, KeepsLengthAndTheTerminatorInItsTwentyOneByteBuffer) {
    char buffer[21] = "abcdefghijklmnopqrst";
    buffer[20] = '\0';
    EncodePassword(buffer);
    EXPECT_EQ(lstrlen(buffer), 20);
    EXPECT_EQ(buffer[20], '\0');
}

TEST(XorIfStorable, ReplacesOnlyByStorableBytes) {
    struct Step {
        BYTE b;
        WORD k;
        BYTE expected;
    };
    // From 0, the result is k itself when k is storable: the table walks the
    // edges of the storable set. The high byte of k never takes part.
    const Step steps[] = {
        {0x00, 0x20, 0x00},   {0x00, 0x21, 0x21}, {0x00, 0x3D, 0x00}, {0x00, 0x5B, 0x00},
        {0x00, 0x5C, 0x5C},   {0x00, 0x5D, 0x00}, {0x00, 0x7E, 0x7E}, {0x00, 0x7F, 0x00},
        {0x00, 0x90, 0x00},   {0x00, 0x91, 0x91}, {0x00, 0x92, 0x92}, {0x00, 0x93, 0x00},
        {0x00, 0x9F, 0x00},   {0x00, 0xA0, 0xA0}, {0x00, 0xFF, 0xFF}, {0x00, 0x0141, 0x41},
        {0x41, 0x41, 0x41},  // would give NUL
        {0x41, 0x0100, 0x41},
    };
    for (const Step& s : steps) {
        BYTE b = s.b;
        XorIfStorable(b, s.k);
        EXPECT_EQ(b, s.expected) << std::hex << "b=0x" << int(s.b) << " k=0x" << s.k;
    }
}

TEST(XorIfStorable, TheStorableSetHas189Values) {
    int storable = 0;
    for (int k = 0; k < 256; ++k) {
        BYTE b = 0;
        XorIfStorable(b, static_cast<WORD>(k));
        storable += b != 0;
    }
    EXPECT_EQ(storable, 189);
}

}  // namespace
