// The drawing core: where a context's drawing lands. Every drawing call
// turns its logical coordinates into device coordinates here, takes its
// surface and span rules once, and hands each piece of its area that the
// context may touch to a span loop. The context's clip already lies inside
// the surface, so the loops test no bounds.
#pragma once

#include "core/geometry.h"
#include "gdi/device_context.h"
#include "gdi/spans.h"
#include "gdi/surface.h"
#include "platform.h"

namespace platform::gdi {

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

// Logical to device coordinates:
//   device = (logical - windowOrigin) * viewportExtent / windowExtent
//            + viewportOrigin + the context's origin,
// the scaling rounded to the nearest pixel and used by the isotropic and
// anisotropic modes only; in MM_TEXT the extents are 1:1.
DevicePoint toDevice(const DeviceContext& d, int x, int y);

// A logical rectangle on the device. A mapping that flips an axis swaps that
// axis's edges, so the device rectangle is the one the logical one covers;
// an empty logical rectangle stays empty.
Rect toDevice(const DeviceContext& d, const RECT& logical);

// The surface the context draws on: its memory surface, or the screen.
Surface& surfaceOf(const DeviceContext& d);

// One drawing call's target, worked out once.
struct Target {
    DeviceContext& dc;
    Surface& surface;
    const SpanRules& spans;
};

Target targetOf(DeviceContext& d);

// Calls draw(piece) for every part of `area` (device coordinates) that the
// context may touch, and marks each piece changed on the surface.
template <typename Draw>
void forEachVisiblePiece(const Target& t, const Rect& area, Draw&& draw) {
    if (area.empty()) return;
    for (const Rect& visible : t.dc.clip.rects()) {
        const Rect piece = intersect(area, visible);
        if (piece.empty()) continue;
        draw(piece);
        t.surface.markDirty(piece);
    }
}

// The span loops over a whole clipped rectangle.
void fillArea(const Target& t, const Rect& piece, uint32_t pixel);
void invertArea(const Target& t, const Rect& piece);

// The part `piece` of a glyph whose cell's top-left is at device (x, y):
// its rows `rowBytes` apart from `rows`, the most significant bit of each
// byte leftmost. `piece` lies inside the cell.
void glyphArea(const Target& t, const Rect& piece, int x, int y, const uint8_t* rows, int rowBytes,
               const GlyphColours& colours);

// How the context draws text: its text colour for set bits and, when its
// background mode is OPAQUE, its background colour for clear ones.
GlyphColours glyphColoursOf(const Target& t);

}  // namespace platform::gdi
