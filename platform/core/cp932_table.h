// Code page 932 as tables, generated at build time (tools/make_cp932.cpp)
// from the C library's converter of the build host, so that the conversions
// give the same results on every build, with or without a converter of the
// C library at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::cp932_table {

// What a single byte is.
constexpr uint16_t kInvalid = 0xFFFF;  // no character
constexpr uint16_t kLead = 0xFFFE;     // the first byte of a double-byte character

// The code point of each single byte, or kInvalid or kLead.
extern const uint16_t kSingle[256];
// kDouble[kLeadRow[lead]][trail]: the code point of a double-byte character,
// or kInvalid. kLeadRow is 0xFF for bytes that are not lead bytes.
extern const uint8_t kLeadRow[256];
extern const uint16_t kDouble[][256];

// The code page 932 form of each code point that has one (one byte below
// 0x100, else lead << 8 | trail, or kInvalid for code points written as
// nothing, the tags), sorted by code point. Of several forms that read as one
// code point the one the converter writes is listed.
struct Encoding {
    uint32_t codePoint;
    uint16_t cp932;
};
extern const Encoding kEncodings[];
extern const size_t kEncodingCount;

}  // namespace platform::cp932_table
