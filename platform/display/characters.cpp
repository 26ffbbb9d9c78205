/*
 * Builds platform character values from typed text: utf8ToCp932 does the conversion and
 * cp932Characters splits its bytes into 16-bit characters, which cp932OfCharacter requires to be
 * exactly one.
 */
#include "display/characters.h"

#include <algorithm>

#include "core/cp932.h"
#include "core/utf8.h"

namespace platform::display {

std::vector<uint16_t> cp932Characters(std::string_view cp932) {
    std::vector<uint16_t> out;
    for (size_t at = 0; at < cp932.size();) {
        const size_t length = charLength(cp932, at);
        uint16_t ch = static_cast<unsigned char>(cp932[at]);
        // Bytes 0x82 0xA0 become 0x82A0; the unsigned casts stop bytes above 0x7F from
        // sign-extending.
        if (length == 2)
            ch = static_cast<uint16_t>(ch << 8 | static_cast<unsigned char>(cp932[at + 1]));
        out.push_back(ch);
        at += length;
    }
    return out;
}

std::string utf8ToCp932Dropping(std::string_view utf8) {
    // Character-by-character conversion is needed only when the whole text fails, and one failure
    // then drops just that character.
    if (auto whole = utf8ToCp932(utf8)) return *whole;
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const size_t length =
            std::min(utf8SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        if (auto one = utf8ToCp932(utf8.substr(at, length))) out += *one;
        at += length;
    }
    return out;
}

uint16_t cp932OfCharacter(uint32_t unicode) {
    if (unicode < 0x20 || unicode == 0x7F || unicode > 0x10FFFF) return 0;
    const auto cp932 = utf8ToCp932(utf8Of(unicode));
    if (!cp932) return 0;
    const std::vector<uint16_t> characters = cp932Characters(*cp932);
    return characters.size() == 1 ? characters[0] : 0;
}

}  // namespace platform::display
