// Writes the saver's class icon: a 32 x 32 icon in the 16 standard colours showing a small
// bevelled badge with the letter Z, transparent around the badge.
//
// usage: make_icon OUTPUT.ico

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/icon_writer.h"

namespace {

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
