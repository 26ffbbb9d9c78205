// Screen snapshots as PNG files (8-bit RGB). The picture is made in memory
// and then replaces the file whole (files::replaceFile): a fresh file of
// ours beside the destination, renamed over it, so that no link planted
// there is followed and nothing half-written is ever seen.
#include <string>
#include <vector>

#include "core/file_replace.h"
#include "gdi/png_encoder.h"
#include "gdi/screen.h"

namespace platform::gdi {

bool writeSnapshot(const Screen& s, const char* path) {
    if (!path || !*path) return false;
    std::vector<uint32_t> line(static_cast<size_t>(s.width()));
    const auto readRow = [&](int y, uint8_t* rgb) {
        s.readRgb(Rect{0, y, s.width(), y + 1}, line.data(), s.width());
        for (int x = 0; x < s.width(); ++x) {
            rgb[3 * x] = static_cast<uint8_t>(line[x] >> 16);
            rgb[3 * x + 1] = static_cast<uint8_t>(line[x] >> 8);
            rgb[3 * x + 2] = static_cast<uint8_t>(line[x]);
        }
    };
    std::string png;
    return encodeRgbPng(s.width(), s.height(), readRow, &png) &&
           files::replaceFile(path, png, files::NewFileMode::Ordinary);
}

}  // namespace platform::gdi
