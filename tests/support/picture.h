// A PNG snapshot of the screen read back for pixel checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row

    bool empty() const { return rgb.empty(); }
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

// Empty when the file is missing or not a PNG.
Picture readPicture(const std::string& path);
// The PNG file's content `png` decoded; empty when it is not a PNG.
Picture pictureOf(const std::string& png);

}  // namespace testing_support
