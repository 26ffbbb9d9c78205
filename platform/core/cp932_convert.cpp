// The conversions of core/cp932.h, read from the generated tables.
#include <algorithm>

#include "core/cp932.h"
#include "core/cp932_table.h"
#include "core/utf8.h"

namespace platform {

namespace {

namespace table = cp932_table;

constexpr char32_t kReplacement = 0xFFFD;

// The code point of the character at `at` and its length in bytes, or a
// length of 0 for a byte that starts no character.
struct Decoded {
    char32_t codePoint;
    size_t length;
};

Decoded decodeCp932(std::string_view text, size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    const uint16_t single = table::kSingle[first];
    if (single == table::kInvalid) return {0, 0};
    if (single != table::kLead) return {single, 1};
    // A lead byte that ends the text counts as no character, since reading its trail would run
    // past the view.
    if (at + 1 >= text.size()) return {0, 0};
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    // The kLead test above keeps other bytes away from this index, because their row number is
    // 0xFF and stands for no row.
    const uint16_t pair = table::kDouble[table::kLeadRow[first]][trail];
    // Length 0 rather than 2 makes the caller step over the lead byte alone, so the byte after it
    // is decoded afresh. With 0x81 before a line end, the result is U+FFFD and then the line end.
    if (pair == table::kInvalid) return {0, 0};
    return {pair, 2};
}

std::optional<uint16_t> encodeCp932(char32_t c) {
    const table::Encoding* begin = table::kEncodings;
    const table::Encoding* end = begin + table::kEncodingCount;
    // The search relies on kEncodings being sorted by code point. It stops at the first entry not
    // below `c`, which for a code point without an entry is a neighbour or the end, hence both
    // tests that follow.
    const table::Encoding* found = std::lower_bound(
        begin, end, c, [](const table::Encoding& e, char32_t v) { return e.codePoint < v; });
    if (found == end || found->codePoint != c) return std::nullopt;
    return found->cp932;
}

void appendCp932(uint16_t form, std::string& out) {
    // This must come before the size test: 0xFFFF would otherwise be written as two 0xFF bytes. It
    // differs from a failed lookup, as the character counts as converted and merely adds nothing.
    if (form == table::kInvalid) return;
    // The lead byte goes first: 0x82A0 is written as 0x82, then 0xA0.
    if (form > 0xFF) out += static_cast<char>(form >> 8);
    out += static_cast<char>(form & 0xFF);
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    std::string out;
    for (size_t at = 0; at < cp932.size();) {
        const Decoded d = decodeCp932(cp932, at);
        // A byte that starts no character stands for one unreadable character.
        appendUtf8(d.length ? d.codePoint : kReplacement, out);
        at += d.length ? d.length : 1;
    }
    return out;
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const Utf8Character d = decodeUtf8(utf8, at);
        // One bad byte or one character without a form gives up the whole conversion, and what
        // `out` already holds is dropped.
        if (!d.length) return std::nullopt;
        const std::optional<uint16_t> form = encodeCp932(d.codePoint);
        if (!form) return std::nullopt;
        appendCp932(*form, out);
        at += d.length;
    }
    return out;
}

std::string utf16ToCp932(std::u16string_view utf16) {
    std::string out;
    for (size_t at = 0; at < utf16.size();) {
        const char16_t unit = utf16[at];
        char32_t c = unit;
        size_t length = 1;
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 && utf16[at + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((unit - 0xD800) << 10) + (utf16[at + 1] - 0xDC00);
            length = 2;
        }
        // A lone surrogate is a unit without a form here.
        const bool lone = length == 1 && unit >= 0xD800 && unit <= 0xDFFF;
        const std::optional<uint16_t> form = lone ? std::nullopt : encodeCp932(c);
        if (form)
            appendCp932(*form, out);
        else
            out += '?';
        // A pair is stepped over whole, so a character without a form leaves one '?' and not two.
        at += length;
    }
    return out;
}

}  // namespace platform
