/*
 * Encodes a picture row by row through libpng, which passes its output to appendBytes() to be
 * added to the caller's string. A single row buffer is refilled by the row source before each
 * write, so the whole picture is never held here.
 */
#include "gdi/png_encoder.h"

#include <png.h>

#include <vector>

namespace platform::gdi {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// libpng reports errors by longjmp back here; nothing with a destructor is
// created between setjmp and the end of the function.
bool encode(int width, int height, const RgbRowSource& rows, std::vector<png_byte>& row,
            std::string* out) {
    // The null arguments leave libpng's own error handling in place, which jumps to the setjmp
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Both a missing info struct and a jump back after an error end here, so one branch frees
    // whatever was created.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        rows(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool encodeRgbPng(int width, int height, const RgbRowSource& rows, std::string* out) {
    // The buffer lives in this frame, outside encode(), so its destructor still runs after a
    // longjmp there.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    return encode(width, height, rows, row, out);
}

}  // namespace platform::gdi
