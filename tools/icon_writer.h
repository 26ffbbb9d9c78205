// 32 x 32 icons in the 16 standard colours of a 4-bit display, and their
// encoding as an icon file with one image, for the asset generators.

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/binary_writer.h"

constexpr int kSize = 32;

// The 16 standard colours of a 4-bit display, as (red, green, blue).
inline constexpr std::array<std::array<uint8_t, 3>, 16> kColours = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// Their indices.
enum Colour : uint8_t {
    kBlack = 0,
    kMaroon = 1,
    kGreen = 2,
    kOlive = 3,
    kNavy = 4,
    kPurple = 5,
    kTeal = 6,
    kSilver = 7,
    kGray = 8,
    kRed = 9,
    kLime = 10,
    kYellow = 11,
    kBlue = 12,
    kFuchsia = 13,
    kAqua = 14,
    kWhite = 15,
};

// Transparent where not opaque.
struct Picture {
    std::array<std::array<uint8_t, kSize>, kSize> colour{};
    std::array<std::array<bool, kSize>, kSize> opaque{};
};

// The icon file: a directory of one entry, then the image's header, the colour
// table, the colour rows and the transparency mask, both bottom-up.
inline std::vector<uint8_t> EncodeIcon(const Picture& p) {
    constexpr uint32_t xorBytes = kSize * kSize / 2, andBytes = kSize * kSize / 8;
    constexpr uint32_t imageBytes = 40 + 16 * 4 + xorBytes + andBytes;
    BinaryWriter w;
    w.U16(0), w.U16(1), w.U16(1);  // icon directory with one image
    w.U8(kSize), w.U8(kSize), w.U8(16), w.U8(0), w.U16(1), w.U16(4), w.U32(imageBytes), w.U32(22);
    // The image header describes the colour picture and the mask stacked: twice the height.
    w.U32(40), w.U32(kSize), w.U32(2 * kSize), w.U16(1), w.U16(4), w.U32(0);
    w.U32(xorBytes + andBytes), w.U32(0), w.U32(0), w.U32(16), w.U32(0);
    for (const auto& c : kColours) w.U8(c[2]), w.U8(c[1]), w.U8(c[0]), w.U8(0);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 2)
            w.U8(uint8_t((p.colour[y][x] << 4) | p.colour[y][x + 1]));
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 8) {
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if (!p.opaque[y][x + b]) bits |= uint8_t(0x80 >> b);
            w.U8(bits);
        }
    }
    return w.bytes;
}
