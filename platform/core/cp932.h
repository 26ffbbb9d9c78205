// Conversions between the system character set (code page 932) and the
// host's UTF-8 and the resources' UTF-16, and the byte rules of its
// double-byte characters that every text operation of the platform shares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Bytes that cannot be converted become U+FFFD.
std::string cp932ToUtf8(std::string_view cp932);
// Null when a character has no code page 932 form.
std::optional<std::string> utf8ToCp932(std::string_view utf8);
// Characters without a code page 932 form become '?'.
std::string utf16ToCp932(std::u16string_view utf16);

// A lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC). Blanks, line
// ends and NUL are never trail bytes, so a lead byte before one of them
// stands alone and never swallows it.
inline bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Bytes of the character at `at`: 2 for a lead byte followed by a trail
// byte, else 1 (0 at the end of the text).
inline size_t charLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (isLeadByte(lead) && at + 1 < text.size() &&
        isTrailByte(static_cast<unsigned char>(text[at + 1])))
        return 2;
    return 1;
}

// Half-width katakana and their punctuation (0xA1-0xDF): single bytes.
inline bool isHalfWidthKatakana(unsigned char b) {
    return b >= 0xA1 && b <= 0xDF;
}

// Where the character after the one at `at` starts (never beyond the end).
inline size_t nextCharBoundary(std::string_view text, size_t at) {
    return std::min(text.size(), at + std::max<size_t>(charLength(text, at), 1));
}

// Where the character before `at` starts (0 at the start). Boundaries are
// found by walking from the start: a trail byte can have the value of a lead
// byte, so the bytes just before a position say nothing on their own.
size_t previousCharBoundary(std::string_view text, size_t at);

// Case folding of the ASCII letters alone; every other byte, the single-byte
// katakana and the bytes of double-byte characters included, stays as it is.
// Applied to a byte, not a text: callers fold only the bytes that begin a
// character.
inline unsigned char foldAsciiUpper(unsigned char b) {
    return (b >= 'a' && b <= 'z') ? b - 'a' + 'A' : b;
}
inline unsigned char foldAsciiLower(unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? b - 'A' + 'a' : b;
}
inline char foldAsciiUpper(char c) {
    return static_cast<char>(foldAsciiUpper(static_cast<unsigned char>(c)));
}
inline char foldAsciiLower(char c) {
    return static_cast<char>(foldAsciiLower(static_cast<unsigned char>(c)));
}

// Compares byte by byte with the ASCII letters of single-byte characters
// folded to upper case; trail bytes of double-byte characters are compared
// as they are. <0, 0 or >0.
int compareIgnoreCase(std::string_view a, std::string_view b);
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareIgnoreCase(a, b) == 0;
}

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a double-byte character: the character boundary at or before
// `maxBytes`.
size_t prefixWithoutSplit(std::string_view text, size_t maxBytes);

}  // namespace platform
