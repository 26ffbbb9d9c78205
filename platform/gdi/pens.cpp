// CreatePen: the pens this platform draws are solid and one pixel wide, or
// null (drawing nothing).
#include "gdi/objects.h"

HPEN CreatePen(int16_t style, int16_t width, COLORREF colour) {
    using namespace platform::gdi;
    if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 1) return HPEN{};
    GdiObject pen;
    pen.kind = ObjectKind::Pen;
    pen.hollow = style == PS_NULL;
    pen.colour = colour & 0x00FFFFFF;
    return addObject(std::move(pen));
}
