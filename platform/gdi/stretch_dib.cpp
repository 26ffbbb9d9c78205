// StretchDIBits for what this platform's programs draw: 8-bit
// uncompressed DIBs copied 1:1 with SRCCOPY and an RGB colour table.
#include <algorithm>
#include <cstring>

#include "gdi/draw.h"
#include "gdi/translation.h"

namespace {

using namespace platform;
using namespace platform::gdi;

constexpr int kMaxColours = 256;

// The source picture and where it lands: device (x, y) shows picture pixel
// (x - shiftX, y - shiftY), picture rows counted from the top.
struct Placement {
    const uint8_t* bits;
    long long stride;
    long long width;
    long long height;
    bool bottomUp;
    long long shiftX;
    long long shiftY;

    const uint8_t* pixel(long long x, long long y) const {
        const long long pictureRow = y - shiftY;
        const long long memoryRow = bottomUp ? height - 1 - pictureRow : pictureRow;
        return bits + memoryRow * stride + (x - shiftX);
    }
};

// The colour count of a supported header, or 0 for anything else.
int supportedColourCount(const BITMAPINFOHEADER& h) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 8 || h.biCompression != BI_RGB)
        return 0;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biClrUsed > kMaxColours) return 0;
    return h.biClrUsed == 0 ? kMaxColours : static_cast<int>(h.biClrUsed);
}

void copyRows(const Target& t, const Placement& p, const Rect& piece, const Translation& tr) {
    const ptrdiff_t step = p.bottomUp ? -p.stride : p.stride;
    t.spans.copyArea(t.surface, piece, p.pixel(piece.left, piece.top), step, tr);
}

Rect toRect(long long left, long long top, long long right, long long bottom) {
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                static_cast<int>(bottom)};
}

}  // namespace

int16_t StretchDIBits(HDC dc, int16_t destX, int16_t destY, int16_t destWidth, int16_t destHeight,
                      int16_t srcX, int16_t srcY, int16_t srcWidth, int16_t srcHeight,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DeviceContext* d = findDc(dc);
    if (!d || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    if (srcWidth <= 0 || srcHeight <= 0 || destWidth != srcWidth || destHeight != srcHeight)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int colourCount = supportedColourCount(h);
    if (colourCount == 0) return 0;

    Placement p;
    p.bits = static_cast<const uint8_t*>(bits);
    p.width = h.biWidth;
    p.height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    p.stride = (p.width + 3) & ~3LL;
    p.bottomUp = h.biHeight > 0;
    // A bottom-up source counts its y upward from the picture's bottom edge.
    const long long pictureTop = p.bottomUp ? p.height - srcY - srcHeight : srcY;
    // The mapping moves the destination; the copy itself is 1:1 in pixels.
    const DevicePoint origin = toDevice(*d, destX, destY);
    const long long left = origin.x;
    const long long top = origin.y;
    p.shiftX = left - srcX;
    p.shiftY = top - pictureTop;

    // The destination rectangle, less what falls outside the picture and
    // outside the surface.
    const Target t = targetOf(*d);
    const Surface& s = t.surface;
    const long long areaLeft = std::max({left, p.shiftX, 0LL});
    const long long areaTop = std::max({top, p.shiftY, 0LL});
    const long long areaRight =
        std::min({left + destWidth, p.shiftX + p.width, static_cast<long long>(s.width())});
    const long long areaBottom =
        std::min({top + destHeight, p.shiftY + p.height, static_cast<long long>(s.height())});
    if (areaLeft >= areaRight || areaTop >= areaBottom) return 0;
    const Rect area = toRect(areaLeft, areaTop, areaRight, areaBottom);

    const auto* colours =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
    const Translation& translation = translationFor(s, colours, colourCount);
    forEachVisiblePiece(t, area, [&](const Rect& piece) { copyRows(t, p, piece, translation); });
    return static_cast<int16_t>(area.height());
}
