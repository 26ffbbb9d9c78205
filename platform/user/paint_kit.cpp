/*
 * Draws boxes, lines and frames on one device context, keeping a brush and a pen for each colour
 * used. Fills only need a brush, while lines select a pen and move the current position. The first
 * such change saves what the context held and the destructor puts it back, so the context must
 * outlive the painter.
 */
#include "user/paint_kit.h"

#include "user/state.h"

namespace platform::user {

namespace {

int16_t word(int value) {
    return static_cast<int16_t>(value);
}

}  // namespace

Painter::~Painter() {
    // The context's own pen goes back first, because a pen must not be deleted while it is still
    // selected.
    if (selected_ != HPEN{}) SelectObject(dc_, previousPen_);
    if (moved_)
        MoveTo(dc_, static_cast<int16_t>(LOWORD(previousPosition_)),
               static_cast<int16_t>(HIWORD(previousPosition_)));
    for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
    for (const auto& [colour, pen] : pens_) DeleteObject(pen);
}

HBRUSH Painter::brush(COLORREF colour) {
    for (const auto& [made, brush] : brushes_)
        if (made == colour) return brush;
    const HBRUSH brush = CreateSolidBrush(colour);
    brushes_.emplace_back(colour, brush);
    return brush;
}

bool Painter::usePen(COLORREF colour) {
    HPEN pen{};
    for (const auto& [made, p] : pens_)
        if (made == colour) pen = p;
    if (pen == HPEN{}) {
        pen = CreatePen(PS_SOLID, 1, colour);
        if (pen == HPEN{}) return false;
        pens_.emplace_back(colour, pen);
    }
    if (pen == selected_) return true;
    const HGDIOBJ previous = SelectObject(dc_, pen);
    // Only the first selection returns the context's own pen; later ones return a pen from pens_,
    // which the destructor deletes.
    if (selected_ == HPEN{}) previousPen_ = previous;
    selected_ = pen;
    return true;
}

void Painter::fill(const Rect& box, COLORREF colour) {
    if (box.empty()) return;
    const RECT r = toRECT(box);
    FillRect(dc_, &r, brush(colour));
}

void Painter::line(Spot from, Spot to, COLORREF colour) {
    if (!usePen(colour)) return;
    const DWORD before = MoveTo(dc_, word(from.x), word(from.y));
    if (!moved_) previousPosition_ = before;
    moved_ = true;
    LineTo(dc_, word(to.x), word(to.y));
}

void Painter::horizontal(int left, int right, int y, COLORREF colour) {
    if (right > left) line({left, y}, {right, y}, colour);
}

void Painter::vertical(int x, int top, int bottom, COLORREF colour) {
    if (bottom > top) line({x, top}, {x, bottom}, colour);
}

// Each pass draws one ring, with the columns leaving the corners to the rows. A 4 by 4 box with
// thickness 3 gets two rings, since inset by 2 it is empty.
void Painter::frame(const Rect& box, COLORREF colour, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        const Rect r = inset(box, i);
        if (r.empty()) return;
        horizontal(r.left, r.right, r.top, colour);
        horizontal(r.left, r.right, r.bottom - 1, colour);
        vertical(r.left, r.top + 1, r.bottom - 1, colour);
        vertical(r.right - 1, r.top + 1, r.bottom - 1, colour);
    }
}

void Painter::dottedFrame(const Rect& box) {
    if (box.empty()) return;
    const HBRUSH black = brush(RGB(0, 0, 0));
    const auto dot = [&](int x, int y) {
        // Parity counts from the box's corner, so the pattern runs on around corners: in a 4 by 4
        // box the top row gets columns 0 and 2, the right column rows 1 and 3.
        if (((x - box.left) + (y - box.top)) % 2 != 0) return;
        const RECT r{word(x), word(y), word(x + 1), word(y + 1)};
        FillRect(dc_, &r, black);
    };
    for (int x = box.left; x < box.right; ++x) {
        dot(x, box.top);
        dot(x, box.bottom - 1);
    }
    for (int y = box.top + 1; y < box.bottom - 1; ++y) {
        dot(box.left, y);
        dot(box.right - 1, y);
    }
}

Rect inset(const Rect& box, int by) {
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

Rect clientBox(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return rectOf(r);
}

Rect rectOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace platform::user
