/*
 * Decodes PNG bytes with libpng's simplified API into packed pixels; a failure at either decoding
 * step gives an empty Picture.
 */
#include "support/picture.h"

#include <png.h>

#include "support/temp_dir.h"

namespace testing_support {

Picture readPicture(const std::string& path) {
    return pictureOf(readFile(path));
}

Picture pictureOf(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    // Makes libpng convert to 8-bit RGB, and must come before PNG_IMAGE_SIZE, which is worked out
    // from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.reserve(bytes.size() / 3);
    // Bytes 0x12, 0x34, 0x56 become 0x123456.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        p.rgb.push_back(static_cast<uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
    return p;
}

}  // namespace testing_support
