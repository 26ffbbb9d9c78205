// Writes the saver's class icon: a 32 x 32 icon in the 16 standard colours showing a small
// bevelled badge with the letter Z, transparent around the badge.
//
// usage: make_icon OUTPUT.ico

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/binary_writer.h"

namespace {

constexpr int kSize = 32;

// The 16 standard colours of a 4-bit display, as (red, green, blue).
constexpr std::array<std::array<uint8_t, 3>, 16> kColours = {{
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

enum Colour : uint8_t {
    kBlack = 0,
    kOlive = 3,
    kNavy = 4,
    kSilver = 7,
    kGray = 8,
    kYellow = 11,
    kBlue = 12,
    kWhite = 15,
};

struct Picture {
    std::array<std::array<uint8_t, kSize>, kSize> colour{};
    std::array<std::array<bool, kSize>, kSize> opaque{};
};

// Distance outside a rounded square (negative inside), the badge's outline.
double BadgeDistance(double x, double y) {
    constexpr double centre = 15.5, half = 14.0, radius = 6.0;
    double dx = std::fabs(x - centre) - (half - radius);
    double dy = std::fabs(y - centre) - (half - radius);
    double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(dx, dy), 0.0) - radius;
}

void DrawBadge(Picture& p) {
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double d = BadgeDistance(x, y);
            if (d > 0.0) continue;
            p.opaque[y][x] = true;
            // The bevel: lit from the upper left, shadowed to the lower right.
            bool upperLeft = (x + y) < 31;
            if (d > -1.0) {
                p.colour[y][x] = upperLeft ? kWhite : kBlack;
            } else if (d > -2.5) {
                p.colour[y][x] = upperLeft ? kSilver : kGray;
            } else {
                // A glossy face: the upper half catches the light.
                p.colour[y][x] = y < 15 ? kBlue : kNavy;
            }
        }
    }
}

bool InZ(int x, int y) {
    constexpr int left = 9, right = 22, top = 8, bottom = 22;
    if (x < left || x > right || y < top || y > bottom) return false;
    if (y <= top + 2 || y >= bottom - 2) return true;
    // The diagonal from the upper right to the lower left, three pixels thick.
    double t = double(y - (top + 2)) / double((bottom - 2) - (top + 2));
    double centreX = right - 1 - t * (right - left - 2);
    return std::fabs(x - centreX) <= 1.6;
}

void DrawLetter(Picture& p) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (InZ(x - 1, y - 1) && !InZ(x, y)) p.colour[y][x] = kOlive;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (InZ(x, y)) p.colour[y][x] = (y <= 9) ? kWhite : kYellow;
}

std::vector<uint8_t> EncodeIcon(const Picture& p) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }
    Picture picture;
    DrawBadge(picture);
    DrawLetter(picture);
    return WriteFileAtomically(argv[1], EncodeIcon(picture)) ? 0 : 1;
}
