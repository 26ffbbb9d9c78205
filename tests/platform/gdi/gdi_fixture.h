// Helpers of the GDI tests: a fresh screen of either device kind, and 8-bit
// DIBs built in memory with guard bytes around their pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/config.h"
#include "gdi/screen.h"
#include "gdi/state.h"
#include "platform.h"
#include "testing/gdi.h"

namespace gdi_test {

using platform::DisplayKind;

inline platform::gdi::Screen& freshScreen(DisplayKind kind, int width = 64, int height = 48) {
    platform::gdi::reset(width, height, kind);
    return platform::gdi::screen();
}

// An 8-bit DIB: header, colour table and pixel rows (bottom-up unless
// `topDown`), each padded to 4 bytes. The pixels sit between guard bytes of
// value `kGuard`, whose colour (magenta, kGuardRgb) no test draws otherwise:
// seeing it on the screen means something read outside the picture.
class TestDib {
public:
    static constexpr uint8_t kGuard = 0xEE;
    static constexpr size_t kGuardBytes = 4096;
    static constexpr uint32_t kGuardRgb = 0xFF00FF;

    TestDib(int width, int height, bool topDown = false)
        : width_(width), height_(height), stride_((width + 3) & ~3) {
        header_.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        BITMAPINFOHEADER h{};
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = width;
        h.biHeight = topDown ? -height : height;
        h.biPlanes = 1;
        h.biBitCount = 8;
        h.biCompression = BI_RGB;
        std::memcpy(header_.data(), &h, sizeof h);
        storage_.assign(2 * kGuardBytes + static_cast<size_t>(stride_) * height, kGuard);
        for (int y = 0; y < height; ++y) std::memset(row(y), 0, width);
        for (int i = 0; i < 256; ++i) setColour(i, 0, 0, 0);
        setColour(kGuard, 255, 0, 255);
    }

    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(header_.data()); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header_.data()); }
    RGBQUAD* colours() {
        return reinterpret_cast<RGBQUAD*>(header_.data() + sizeof(BITMAPINFOHEADER));
    }
    void setColour(int index, BYTE red, BYTE green, BYTE blue) {
        colours()[index] = RGBQUAD{blue, green, red, 0};
    }
    const void* bits() const { return storage_.data() + kGuardBytes; }

    // Picture coordinates: y counts from the top of the picture.
    uint8_t* row(int pictureY) {
        const bool topDown = header().biHeight < 0;
        const int memoryRow = topDown ? pictureY : height_ - 1 - pictureY;
        return storage_.data() + kGuardBytes + static_cast<size_t>(memoryRow) * stride_;
    }
    void set(int x, int y, uint8_t value) { row(y)[x] = value; }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    int stride_;
    std::vector<uint8_t> header_;
    std::vector<uint8_t> storage_;
};

// The screen's pixels of one rectangle as 0xRRGGBB, row by row.
inline std::vector<uint32_t> screenRgb(const platform::Rect& area) {
    std::vector<uint32_t> out(static_cast<size_t>(area.width()) * area.height());
    platform::gdi::screen().readRgb(area, out.data(), area.width());
    return out;
}

constexpr uint32_t rgb(BYTE red, BYTE green, BYTE blue) {
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

}  // namespace gdi_test
