// Screen snapshots as PNG files (8-bit RGB). The file appears whole or not
// at all: it is written beside its final name and then renamed.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/screen.h"

namespace platform::gdi {

namespace {

// libpng reports errors by longjmp back here; nothing with a destructor is
// created between setjmp and the end of the function.
bool writePng(FILE* file, const Screen& s, std::vector<uint32_t>& line,
              std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width()),
                 static_cast<png_uint_32>(s.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height(); ++y) {
        s.readRgb(Rect{0, y, s.width(), y + 1}, line.data(), s.width());
        for (int x = 0; x < s.width(); ++x) {
            row[3 * x] = static_cast<png_byte>(line[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(line[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(line[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeSnapshot(const Screen& s, const char* path) {
    if (!path || !*path) return false;
    const std::string temporary = std::string(path) + ".part";
    std::vector<uint32_t> line(static_cast<size_t>(s.width()));
    std::vector<png_byte> row(static_cast<size_t>(s.width()) * 3);
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = writePng(file, s, line, row);
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace platform::gdi
