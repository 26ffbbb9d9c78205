/*
 * Scans a code page 932 text byte by byte, collects the byte after each mark, and answers whether
 * a typed key is among them; Latin letters are folded to upper case on both sides, so case makes
 * no difference.
 */
#include "user/mnemonic.h"

#include <algorithm>

#include "core/cp932.h"

namespace platform::user {

namespace {

bool isLatinMnemonic(uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9');
}

}  // namespace

std::vector<uint8_t> mnemonicsOf(std::string_view text) {
    std::vector<uint8_t> found;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (isLeadByte(byte)) {
            ++i;  // a double-byte character never marks a mnemonic
            continue;
        }
        // A mark in the last byte has nothing after it, and text[i + 1] would read past the end.
        if (i + 1 >= text.size()) break;
        const auto next = static_cast<uint8_t>(text[i + 1]);
        if (text[i] == kLatinMnemonic && isLatinMnemonic(next))
            found.push_back(foldAsciiUpper(next));
        else if (text[i] == kKanaMnemonic && isHalfWidthKatakana(next))
            found.push_back(next);
    }
    return found;
}

bool hasMnemonic(std::string_view text, uint8_t typed) {
    const std::vector<uint8_t> marks = mnemonicsOf(text);
    return std::find(marks.begin(), marks.end(), foldAsciiUpper(typed)) != marks.end();
}

}  // namespace platform::user
