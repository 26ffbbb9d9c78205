// Screen snapshots as PNG files (8-bit RGB). The picture is made in memory
// and then replaces the file whole (kernel::replaceFile): a fresh file of
// ours beside the destination, renamed over it, so that no link planted
// there is followed and nothing half-written is ever seen.
#include <png.h>

#include <string>
#include <vector>

#include "gdi/screen.h"
#include "kernel/file_replace.h"

namespace platform::gdi {

namespace {

// libpng reports errors by longjmp back here; nothing with a destructor is
// created between setjmp and the end of the function.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

bool encodePng(std::string* out, const Screen& s, std::vector<uint32_t>& line,
               std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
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
    std::vector<uint32_t> line(static_cast<size_t>(s.width()));
    std::vector<png_byte> row(static_cast<size_t>(s.width()) * 3);
    std::string png;
    return encodePng(&png, s, line, row) &&
           kernel::replaceFile(path, png, kernel::NewFileMode::Ordinary);
}

}  // namespace platform::gdi
