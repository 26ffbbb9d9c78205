// Polygon: the interior filled with the selected brush by the ALTERNATE
// rule, then the outline drawn with the selected pen as closed lines.
#include <algorithm>
#include <vector>

#include "gdi/objects.h"
#include "gdi/raster.h"

namespace platform::gdi {

namespace {

long long ceilDiv(long long a, long long b) {
    return -detail::floorDiv(-a, b);
}

// Fill rule: pixel (x, y) is inside when the point (x, y) of the device grid
// is, by the ALTERNATE (even-odd) rule; a point on an edge counts for the
// edge's left or top side only. So a polygon's right and bottom edges are not
// filled, and a rectangle fills the same pixels as FillRect would; the pen's
// outline then covers the edges themselves.
//
// Each edge covers the rows from its upper end up to, but not including, its
// lower end, so a vertex where two edges meet counts once; horizontal edges
// cover no row. Where an edge crosses row y, the pixels from ceil(x) on lie
// right of it.
void fillInterior(const Target& t, const std::vector<DevicePoint>& points, const Ink& ink) {
    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(),
                            [](const DevicePoint& a, const DevicePoint& b) { return a.y < b.y; });
    std::vector<long long> crossings;
    for (int y = low->y; y < high->y; ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            DevicePoint a = points[i];
            DevicePoint b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (y < a.y || y >= b.y) continue;
            crossings.push_back(a.x +
                                ceilDiv(static_cast<long long>(y - a.y) * (b.x - a.x), b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            inkRow(
                t,
                Rect{static_cast<int>(crossings[i]), y, static_cast<int>(crossings[i + 1]), y + 1},
                ink);
    }
}

void drawOutline(const Target& t, const std::vector<DevicePoint>& points, const Ink& ink) {
    for (size_t i = 0; i < points.size(); ++i)
        forEachLineRun(points[i], points[(i + 1) % points.size()],
                       [&](int left, int row, int right) {
                           inkRow(t, Rect{left, row, right, row + 1}, ink);
                       });
}

}  // namespace

}  // namespace platform::gdi

BOOL Polygon(HDC dc, const POINT* points, int16_t count) {
    using namespace platform::gdi;
    DeviceContext* d = findDc(dc);
    if (!d || !points || count < 2) return FALSE;
    std::vector<DevicePoint> device;
    device.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) device.push_back(toDevice(*d, points[i].x, points[i].y));
    const Target t = targetOf(*d);
    const GdiObject* brush = findObject(d->attributes.brush, ObjectKind::Brush);
    if (brush && !brush->hollow) fillInterior(t, device, inkOf(t, brush->colour));
    const GdiObject* pen = findObject(d->attributes.pen, ObjectKind::Pen);
    if (pen && !pen->hollow) drawOutline(t, device, inkOf(t, pen->colour));
    return TRUE;
}
