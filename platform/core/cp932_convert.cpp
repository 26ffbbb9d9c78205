// The conversions of core/cp932.h, read from the generated tables.
#include <algorithm>

#include "core/cp932.h"
#include "core/cp932_table.h"

namespace platform {

namespace {

namespace table = cp932_table;

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
    if (at + 1 >= text.size()) return {0, 0};
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    const uint16_t pair = table::kDouble[table::kLeadRow[first]][trail];
    if (pair == table::kInvalid) return {0, 0};
    return {pair, 2};
}

std::optional<uint16_t> encodeCp932(char32_t c) {
    const table::Encoding* begin = table::kEncodings;
    const table::Encoding* end = begin + table::kEncodingCount;
    const table::Encoding* found = std::lower_bound(
        begin, end, c, [](const table::Encoding& e, char32_t v) { return e.codePoint < v; });
    if (found == end || found->codePoint != c) return std::nullopt;
    return found->cp932;
}

void appendCp932(uint16_t form, std::string& out) {
    if (form == table::kInvalid) return;
    if (form > 0xFF) out += static_cast<char>(form >> 8);
    out += static_cast<char>(form & 0xFF);
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The strict form: no overlong forms, no surrogates, nothing past U+10FFFF.
Decoded decodeUtf8(std::string_view text, size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return {first, 1};
    size_t length;
    char32_t c;
    char32_t least;
    if ((first & 0xE0) == 0xC0) {
        length = 2, c = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, c = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, c = first & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(b)) return {0, 0};
        c = c << 6 | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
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
        const Decoded d = decodeUtf8(utf8, at);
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
        at += length;
    }
    return out;
}

}  // namespace platform
