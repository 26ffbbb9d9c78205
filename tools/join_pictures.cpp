// Joins PNG pictures of one height side by side into one strip, each at half
// its size (every 2 x 2 block of pixels averaged) and with a grey gap between
// them, for the README's pictures of the animation.
//
//   join_pictures OUT IN...
//
// The strip is 8-bit RGB with no time stamp or other varying chunk, so the
// same pictures give the same bytes.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/png_encoder.h"

namespace {

constexpr int kGap = 8;
constexpr uint8_t kGapGrey = 128;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top-down, 3 bytes a pixel

    uint8_t at(int x, int y, int channel) const {
        return rgb[(static_cast<size_t>(y) * width + x) * 3 + channel];
    }
};

// libpng reports errors by longjmp back here; nothing with a destructor is
// created between setjmp and the end of the function.
bool readRgb(FILE* file, Picture* picture, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Whatever the file holds becomes 8-bit RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    picture->width = static_cast<int>(png_get_image_width(png, info));
    picture->height = static_cast<int>(png_get_image_height(png, info));
    picture->rgb.resize(static_cast<size_t>(picture->width) * picture->height * 3);
    rows.resize(static_cast<size_t>(picture->height));
    for (int y = 0; y < picture->height; ++y)
        rows[y] = picture->rgb.data() + static_cast<size_t>(y) * picture->width * 3;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool load(const char* path, Picture* picture) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::vector<png_bytep> rows;
    const bool ok = readRgb(file, picture, rows);
    std::fclose(file);
    return ok;
}

Picture halved(const Picture& p) {
    Picture out;
    out.width = p.width / 2;
    out.height = p.height / 2;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int sum = p.at(2 * x, 2 * y, c) + p.at(2 * x + 1, 2 * y, c) +
                                p.at(2 * x, 2 * y + 1, c) + p.at(2 * x + 1, 2 * y + 1, c);
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

Picture sideBySide(const std::vector<Picture>& pictures) {
    Picture strip;
    strip.height = pictures.front().height;
    for (const Picture& p : pictures) strip.width += p.width;
    strip.width += kGap * static_cast<int>(pictures.size() - 1);
    strip.rgb.assign(static_cast<size_t>(strip.width) * strip.height * 3, kGapGrey);
    int left = 0;
    for (const Picture& p : pictures) {
        for (int y = 0; y < p.height; ++y)
            std::copy_n(p.rgb.begin() + static_cast<long>(y) * p.width * 3, p.width * 3,
                        strip.rgb.begin() + (static_cast<long>(y) * strip.width + left) * 3);
        left += p.width + kGap;
    }
    return strip;
}

// Written beside its final name and then renamed, so the strip appears whole
// or not at all.
bool save(const char* path, const Picture& picture) {
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    std::string png;
    const auto copyRow = [&](int y, uint8_t* rgb) {
        std::copy_n(picture.rgb.data() + static_cast<size_t>(y) * rowBytes, rowBytes, rgb);
    };
    if (!platform::gdi::encodeRgbPng(picture.width, picture.height, copyRow, &png)) return false;
    const std::string temporary = std::string(path) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: join_pictures OUT IN...\n");
        return 2;
    }
    std::vector<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        Picture p;
        if (!load(argv[i], &p) || p.width < 2 || p.height < 2) {
            std::fprintf(stderr, "join_pictures: cannot read %s as a PNG picture\n", argv[i]);
            return 1;
        }
        pictures.push_back(halved(p));
        if (pictures.back().height != pictures.front().height) {
            std::fprintf(stderr, "join_pictures: %s is not as high as %s\n", argv[i], argv[2]);
            return 1;
        }
    }
    if (!save(argv[1], sideBySide(pictures))) {
        std::fprintf(stderr, "join_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
