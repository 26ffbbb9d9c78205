/*
 * Draws a masked picture by turning its colour table into a translation for the target surface,
 * then copying the undimmed runs of each row within each visible piece. Clipping happens before
 * the mask is read, so hidden pixels cost nothing.
 */
#include "gdi/picture.h"

#include <cstddef>

#include "gdi/draw.h"
#include "gdi/translation.h"

namespace platform::gdi {

bool drawMaskedPicture(HDC dc, int x, int y, const MaskedPicture& p) {
    DeviceContext* d = findDc(dc);
    if (!d) return false;
    if (p.width <= 0 || p.height <= 0 || p.colourCount < 1 || p.colourCount > 256) return true;
    const Target t = targetOf(*d);
    const Translation& translation = translationFor(t.surface, p.colours, p.colourCount);
    const DevicePoint at = toDevice(*d, x, y);
    const Rect area{at.x, at.y, at.x + p.width, at.y + p.height};
    forEachVisiblePiece(t, area, [&](const Rect& piece) {
        for (int row = piece.top; row < piece.bottom; ++row) {
            // Pieces are in device coordinates, so the picture's origin is taken off first: with
            // at.y = 10 and width 32, device row 12 starts at byte 64.
            const ptrdiff_t rowStart = static_cast<ptrdiff_t>(row - at.y) * p.width;
            const uint8_t* pixels = p.pixels + rowStart;
            const uint8_t* transparent = p.transparent + rowStart;
            // Each run of drawn pixels is one copy span; columns count from
            // the picture's left edge.
            const int last = piece.right - at.x;
            for (int column = piece.left - at.x; column < last;) {
                if (transparent[column]) {
                    ++column;
                    continue;
                }
                int end = column + 1;
                while (end < last && transparent[end] == 0) ++end;
                t.spans.copy(t.surface, row, at.x + column, end - column, pixels + column,
                             translation);
                // For mask values 1 0 0 1 the span starts at column 1, is 2 long, and the scan
                // resumes at 3.
                column = end;
            }
        }
    });
    return true;
}

}  // namespace platform::gdi
