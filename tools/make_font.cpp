// Writes the built-in code page 932 font as the glyph table laid out in
// platform/gdi/font_table.h: an 8 x 16 glyph for every single-byte character
// and a 16 x 16 glyph for every double-byte character that code page 932 can
// encode, taken from the given hex font files (lines "XXXX:" + 32 or 64 hex
// digits, one glyph of a code point each). An earlier file wins over a later
// one. A character without a glyph of its width gets a box; a half-width glyph
// of a double-byte character is centred in its cell.
//
// usage: make_font OUTPUT FONT.hex [MORE.hex ...]

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/font_table.h"
#include "tools/binary_writer.h"

namespace {

namespace ft = platform::gdi::font_table;

using HalfGlyph = std::array<uint8_t, ft::kHalfBytes>;
using FullGlyph = std::array<uint8_t, ft::kFullBytes>;

// Glyph bytes by code point of the basic plane; empty where no file has one.
using HexFont = std::vector<std::vector<uint8_t>>;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::vector<uint8_t>> parseHexBytes(const std::string& digits) {
    if (digits.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexDigit(digits[i]), low = hexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

// Up to six hex digits: every plane of the character set.
std::optional<uint32_t> parseCodePoint(const std::string& digits) {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// Adds the glyphs of one file that the font does not hold yet. Code points
// beyond the basic plane are skipped: code page 932 maps into it only.
bool readHexFont(const char* path, HexFont& font) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "make_font: cannot read %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        const std::optional<uint32_t> codePoint =
            colon == std::string::npos ? std::nullopt : parseCodePoint(line.substr(0, colon));
        const std::optional<std::vector<uint8_t>> glyph =
            codePoint ? parseHexBytes(line.substr(colon + 1)) : std::nullopt;
        if (!codePoint || !glyph ||
            (glyph->size() != ft::kHalfBytes && glyph->size() != ft::kFullBytes)) {
            std::fprintf(stderr, "make_font: %s:%d: not a glyph line\n", path, number);
            return false;
        }
        if (*codePoint < font.size() && font[*codePoint].empty()) font[*codePoint] = *glyph;
    }
    return true;
}

// The one code point that `bytes` encode in code page 932, if they encode
// exactly one.
std::optional<uint32_t> decode(iconv_t cd, const char* bytes, size_t length) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    uint32_t out[2] = {};
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        outLeft != sizeof out - sizeof out[0])
        return std::nullopt;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(out);
    return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
}

HalfGlyph halfBox() {
    HalfGlyph box{};
    for (int y = 2; y <= 13; ++y) box[y] = (y == 2 || y == 13) ? 0x7E : 0x42;
    return box;
}

FullGlyph fullBox() {
    FullGlyph box{};
    for (int y = 1; y <= 14; ++y) {
        const uint16_t row = (y == 1 || y == 14) ? 0x7FFE : 0x4002;
        box[2 * y] = static_cast<uint8_t>(row >> 8);
        box[2 * y + 1] = static_cast<uint8_t>(row);
    }
    return box;
}

const std::vector<uint8_t>* glyphOf(const HexFont& font, std::optional<uint32_t> codePoint) {
    if (!codePoint || *codePoint >= font.size() || font[*codePoint].empty()) return nullptr;
    return &font[*codePoint];
}

HalfGlyph halfGlyph(const HexFont& font, std::optional<uint32_t> codePoint) {
    const std::vector<uint8_t>* glyph = glyphOf(font, codePoint);
    if (!glyph || glyph->size() != ft::kHalfBytes) return halfBox();
    HalfGlyph half;
    std::copy(glyph->begin(), glyph->end(), half.begin());
    return half;
}

FullGlyph fullGlyph(const HexFont& font, std::optional<uint32_t> codePoint) {
    const std::vector<uint8_t>* glyph = glyphOf(font, codePoint);
    if (!glyph) return fullBox();
    FullGlyph full{};
    if (glyph->size() == ft::kFullBytes) {
        std::copy(glyph->begin(), glyph->end(), full.begin());
    } else {
        for (int y = 0; y < ft::kHeight; ++y) {
            const uint16_t row = static_cast<uint16_t>((*glyph)[y] << 4);
            full[2 * y] = static_cast<uint8_t>(row >> 8);
            full[2 * y + 1] = static_cast<uint8_t>(row);
        }
    }
    return full;
}

std::vector<uint8_t> buildTable(const HexFont& font, iconv_t cd) {
    BinaryWriter out;
    for (int value = 0; value < ft::kHalfGlyphs; ++value) {
        const char byte = static_cast<char>(value);
        const bool lead = ft::cellIndex(static_cast<uint8_t>(value), ft::kTrailFirst) >= 0;
        const HalfGlyph glyph = halfGlyph(font, lead ? std::nullopt : decode(cd, &byte, 1));
        out.bytes.insert(out.bytes.end(), glyph.begin(), glyph.end());
    }

    // Every cell names its glyph; equal glyphs are stored once, the box first.
    std::map<FullGlyph, uint16_t> numbers{{fullBox(), 0}};
    std::vector<FullGlyph> glyphs{fullBox()};
    std::vector<uint16_t> cells(ft::kCellCount, 0);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = ft::kTrailFirst; trail <= ft::kTrailLast; ++trail) {
            const int cell = ft::cellIndex(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            if (cell < 0) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<uint32_t> codePoint = decode(cd, pair, 2);
            if (!codePoint) continue;
            const FullGlyph glyph = fullGlyph(font, codePoint);
            const auto [known, added] =
                numbers.try_emplace(glyph, static_cast<uint16_t>(glyphs.size()));
            if (added) glyphs.push_back(glyph);
            cells[cell] = known->second;
        }
    }
    for (uint16_t number : cells) out.U16(number);
    for (const FullGlyph& glyph : glyphs)
        out.bytes.insert(out.bytes.end(), glyph.begin(), glyph.end());
    return out.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_font OUTPUT FONT.hex [MORE.hex ...]\n");
        return 2;
    }
    HexFont font(0x10000);
    for (int i = 2; i < argc; ++i)
        if (!readHexFont(argv[i], font)) return 1;
    const iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("make_font: iconv_open CP932");
        return 1;
    }
    const std::vector<uint8_t> table = buildTable(font, cd);
    iconv_close(cd);
    return WriteFileAtomically(argv[1], table) ? 0 : 1;
}
