/*
 * Builds the table of device capabilities from the screen's size and whether it has a palette, and
 * answers GetDeviceCaps from the table kept in the shared state. An entry that is not set stays 0,
 * which is also the answer for a bad handle or index.
 */
#include "gdi/device_caps.h"

#include "gdi/screen.h"
#include "gdi/state.h"
#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

// Raster capabilities besides RC_PALETTE: BitBlt, device-independent
// bitmaps and StretchDIBits.
constexpr int16_t kRcBitBlt = 0x0001;
constexpr int16_t kRcDiBitmap = 0x0080;
constexpr int16_t kRcStretchDib = 0x2000;

void setPaletteDeviceCaps(DeviceCaps& caps) {
    caps.values[RASTERCAPS] = kRcBitBlt | kRcDiBitmap | kRcStretchDib | RC_PALETTE;
    caps.values[NUMCOLORS] = kStaticCount;
    caps.values[SIZEPALETTE] = kSystemPaletteSize;
    caps.values[NUMRESERVED] = kStaticCount;
    caps.values[BITSPIXEL] = 8;
}

void setTrueColourDeviceCaps(DeviceCaps& caps) {
    caps.values[RASTERCAPS] = kRcBitBlt | kRcDiBitmap | kRcStretchDib;
    // The number of 24-bit colours does not fit a 16-bit value, so -1 stands for it; the palette
    // sizes stay 0.
    caps.values[NUMCOLORS] = -1;
    caps.values[BITSPIXEL] = 24;
}

}  // namespace

DeviceCaps capsFor(const Screen& s) {
    DeviceCaps caps;
    caps.values[HORZRES] = static_cast<int16_t>(s.width());
    caps.values[VERTRES] = static_cast<int16_t>(s.height());
    caps.values[PLANES] = 1;
    if (s.hasPalette())
        setPaletteDeviceCaps(caps);
    else
        setTrueColourDeviceCaps(caps);
    return caps;
}

}  // namespace platform::gdi

int16_t GetDeviceCaps(HDC dc, int16_t index) {
    using namespace platform::gdi;
    // The handle only has to be open: the values do not depend on what its context draws on.
    if (!findDc(dc) || index < 0 || index >= kDeviceCapsIndices) return 0;
    return state().caps.values[static_cast<size_t>(index)];
}
