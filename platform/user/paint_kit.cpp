/*
 * Draws simple shapes by filling boxes with a solid brush that is created for the call and deleted
 * after it. Lines and frames go through fillBox, which drops empty boxes, while the dotted frame
 * keeps one brush for all its pixels. Right and bottom edges are exclusive, and computed
 * coordinates are narrowed to 16 bits by box16.
 */
#include "user/paint_kit.h"

namespace platform::user {

RECT box16(int left, int top, int right, int bottom) {
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                static_cast<int16_t>(bottom)};
}

void fillBox(HDC dc, const RECT& box, COLORREF colour) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

void horizontalLine(HDC dc, int left, int right, int y, COLORREF colour) {
    fillBox(dc, box16(left, y, right, y + 1), colour);
}

void verticalLine(HDC dc, int x, int top, int bottom, COLORREF colour) {
    fillBox(dc, box16(x, top, x + 1, bottom), colour);
}

void frameBox(HDC dc, const RECT& box, COLORREF colour, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        const RECT r = inset(box, i);
        // Stops once the rings use up the box: at width 4, i = 2 gives left + 2 and right - 2,
        // which meet.
        if (r.right <= r.left || r.bottom <= r.top) return;
        horizontalLine(dc, r.left, r.right, r.top, colour);
        horizontalLine(dc, r.left, r.right, r.bottom - 1, colour);
        verticalLine(dc, r.left, r.top + 1, r.bottom - 1, colour);
        verticalLine(dc, r.right - 1, r.top + 1, r.bottom - 1, colour);
    }
}

void dottedFrame(HDC dc, const RECT& box) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    const auto dot = [&](int x, int y) {
        // Parity counts from the box's own corner, so the pattern moves with the box: offsets
        // (0,0) and (1,1) are drawn, (1,0) is not.
        if (((x - box.left) + (y - box.top)) % 2 != 0) return;
        const RECT r = box16(x, y, x + 1, y + 1);
        FillRect(dc, &r, brush);
    };
    for (int x = box.left; x < box.right; ++x) {
        dot(x, box.top);
        dot(x, box.bottom - 1);
    }
    for (int y = box.top + 1; y < box.bottom - 1; ++y) {
        dot(box.left, y);
        dot(box.right - 1, y);
    }
    DeleteObject(brush);
}

RECT inset(const RECT& box, int by) {
    return box16(box.left + by, box.top + by, box.right - by, box.bottom - by);
}

RECT clientBox(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r;
}

}  // namespace platform::user
