// Conversions between the system character set (code page 932) and the
// host's UTF-8 and the resources' UTF-16, and the byte rules of its
// double-byte characters that every text operation of the platform shares.
#pragma once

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

inline unsigned char foldAsciiUpper(unsigned char b) {
    return (b >= 'a' && b <= 'z') ? b - 'a' + 'A' : b;
}

// Compares byte by byte with the ASCII letters of single-byte characters
// folded to upper case; trail bytes of double-byte characters are compared
// as they are. <0, 0 or >0.
int compareIgnoreCase(std::string_view a, std::string_view b);
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareIgnoreCase(a, b) == 0;
}

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a double-byte character.
size_t prefixWithoutSplit(std::string_view text, size_t maxBytes);

}  // namespace platform
