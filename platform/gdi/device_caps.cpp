#include "gdi/device_caps.h"

#include <utility>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/screen.h"
#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

// Raster capabilities besides RC_PALETTE: BitBlt, device-independent
// bitmaps and StretchDIBits.
constexpr int16_t kRcBitBlt = 0x0001;
constexpr int16_t kRcDiBitmap = 0x0080;
constexpr int16_t kRcStretchDib = 0x2000;

std::vector<std::pair<int16_t, int16_t>>& overrides() {
    static auto& table = *new std::vector<std::pair<int16_t, int16_t>>;
    return table;
}

int16_t paletteDeviceCap(int16_t index) {
    switch (index) {
        case RASTERCAPS:
            return kRcBitBlt | kRcDiBitmap | kRcStretchDib | RC_PALETTE;
        case NUMCOLORS:
            return kStaticCount;
        case SIZEPALETTE:
            return kSystemPaletteSize;
        case NUMRESERVED:
            return kStaticCount;
        case BITSPIXEL:
            return 8;
        default:
            return 0;
    }
}

int16_t trueColourDeviceCap(int16_t index) {
    switch (index) {
        case RASTERCAPS:
            return kRcBitBlt | kRcDiBitmap | kRcStretchDib;
        case NUMCOLORS:
            return -1;
        case BITSPIXEL:
            return 24;
        default:
            return 0;
    }
}

int16_t deviceCap(int16_t index) {
    const Screen& s = screen();
    switch (index) {
        case HORZRES:
            return static_cast<int16_t>(s.width());
        case VERTRES:
            return static_cast<int16_t>(s.height());
        case PLANES:
            return 1;
        default:
            return s.hasPalette() ? paletteDeviceCap(index) : trueColourDeviceCap(index);
    }
}

}  // namespace

void setDeviceCapsOverride(int16_t index, int16_t value) {
    for (auto& entry : overrides()) {
        if (entry.first == index) {
            entry.second = value;
            return;
        }
    }
    overrides().emplace_back(index, value);
}

void clearDeviceCapsOverrides() {
    overrides().clear();
}

}  // namespace platform::gdi

int16_t GetDeviceCaps(HDC dc, int16_t index) {
    using namespace platform::gdi;
    if (!findDc(dc)) return 0;
    for (const auto& entry : overrides())
        if (entry.first == index) return entry.second;
    return deviceCap(index);
}
