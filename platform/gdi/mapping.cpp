// Mapping modes, origins and extents of a device context. The transform
// itself (and its rounding) is toDevice in gdi/draw.h; this file only keeps
// the values it reads.
#include "gdi/device_context.h"
#include "platform.h"

namespace platform::gdi {

namespace {

DWORD packed(int x, int y) {
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

DWORD replacePoint(HDC dc, POINT DcAttributes::*field, int16_t x, int16_t y) {
    DeviceContext* d = findDc(dc);
    if (!d) return 0;
    POINT& point = d->attributes.*field;
    const DWORD previous = packed(point.x, point.y);
    point = POINT{x, y};
    return previous;
}

DWORD replaceExtent(HDC dc, Extent DcAttributes::*field, int16_t cx, int16_t cy) {
    DeviceContext* d = findDc(dc);
    if (!d) return 0;
    Extent& extent = d->attributes.*field;
    const DWORD previous = packed(extent.cx, extent.cy);
    // Extents are fixed at 1:1 in MM_TEXT; a zero extent would make the
    // scaling divide by zero.
    if (d->attributes.mapMode != MapMode::Anisotropic || cx == 0 || cy == 0) return 0;
    extent = Extent{cx, cy};
    return previous;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

int16_t SetMapMode(HDC dc, int16_t mode) {
    DeviceContext* d = findDc(dc);
    if (!d || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    DcAttributes& a = d->attributes;
    const auto previous = static_cast<int16_t>(a.mapMode);
    a.mapMode = static_cast<MapMode>(mode);
    // MM_TEXT is one unit a pixel; leaving it for MM_ANISOTROPIC starts from
    // the same 1:1 extents, so nothing moves until the extents are set.
    if (a.mapMode == MapMode::Text) a.windowExtent = a.viewportExtent = Extent{};
    return previous;
}

int16_t GetMapMode(HDC dc) {
    const DeviceContext* d = findDc(dc);
    return d ? static_cast<int16_t>(d->attributes.mapMode) : 0;
}

DWORD SetViewportOrg(HDC dc, int16_t x, int16_t y) {
    return replacePoint(dc, &DcAttributes::viewportOrigin, x, y);
}

DWORD SetWindowOrg(HDC dc, int16_t x, int16_t y) {
    return replacePoint(dc, &DcAttributes::windowOrigin, x, y);
}

DWORD SetViewportExt(HDC dc, int16_t x, int16_t y) {
    return replaceExtent(dc, &DcAttributes::viewportExtent, x, y);
}

DWORD SetWindowExt(HDC dc, int16_t x, int16_t y) {
    return replaceExtent(dc, &DcAttributes::windowExtent, x, y);
}
