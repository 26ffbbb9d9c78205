// Writes the saver's class icon: a 32 x 32 icon in the 16 standard colours showing a small
// bevelled badge with the letter Z, transparent around the badge.
//
// The same picture is written as a PNG with an alpha channel too, the icon the
// desktop's menus show for the program.
//
// usage: make_icon OUTPUT.ico OUTPUT.png

#include <png.h>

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

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// 8-bit RGBA, transparent where the icon's mask is; no time stamp, so the
// same picture gives the same bytes. Empty when libpng fails.
std::vector<uint8_t> EncodePng(const Picture& p) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* px = &rgba[(y * kSize + x) * 4];
            const auto& c = kColours[p.colour[y][x]];
            const bool opaque = p.opaque[y][x];
            px[0] = opaque ? c[0] : 0;
            px[1] = opaque ? c[1] : 0;
            px[2] = opaque ? c[2] : 0;
            px[3] = opaque ? 0xFF : 0;
        }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSize; ++y) png_write_row(png, &rgba[y * kSize * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico OUTPUT.png\n");
        return 2;
    }
    Picture picture;
    DrawBadge(picture);
    DrawLetter(picture);
    const std::vector<uint8_t> png = EncodePng(picture);
    if (png.empty()) {
        std::fprintf(stderr, "make_icon: cannot encode the PNG\n");
        return 1;
    }
    return WriteFileAtomically(argv[1], EncodeIcon(picture)) && WriteFileAtomically(argv[2], png)
               ? 0
               : 1;
}
