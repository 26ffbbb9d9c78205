// The few shapes USER draws its parts from (controls, menus, frames, the
// desktop): solid boxes, frames, lines and the dotted focus rectangle, in
// int rectangles on one device context.
#pragma once

#include <utility>
#include <vector>

#include "core/geometry.h"
#include "platform.h"

namespace platform::user {

struct Spot {
    int x = 0;
    int y = 0;
};

// Draws on `dc` with a brush and a pen for each colour it is asked for, made
// once and deleted when the painter goes. Lines go through LineTo, so the
// context's pen and current position change while the painter draws; both
// are put back when it goes.
class Painter {
public:
    explicit Painter(HDC dc) : dc_(dc) {}
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    HDC dc() const { return dc_; }

    void fill(const Rect& box, COLORREF colour);
    // A frame `thickness` pixels wide just inside `box`.
    void frame(const Rect& box, COLORREF colour, int thickness = 1);
    // From `from` to `to`, the last pixel left out, as LineTo draws.
    void line(Spot from, Spot to, COLORREF colour);
    // Pixels left to right - 1 of row y; top to bottom - 1 of column x.
    // Nothing when the run is empty.
    void horizontal(int left, int right, int y, COLORREF colour);
    void vertical(int x, int top, int bottom, COLORREF colour);
    // Every other pixel of the frame just inside `box`, in black, starting
    // with the top-left corner.
    void dottedFrame(const Rect& box);

private:
    HBRUSH brush(COLORREF colour);
    bool usePen(COLORREF colour);  // false when no pen could be made

    HDC dc_;
    std::vector<std::pair<COLORREF, HBRUSH>> brushes_;
    std::vector<std::pair<COLORREF, HPEN>> pens_;
    HPEN selected_{};
    HGDIOBJ previousPen_{};
    DWORD previousPosition_ = 0;
    bool moved_ = false;
};

Rect inset(const Rect& box, int by);
Rect clientBox(HWND window);
// The program's 16-bit rectangle as an int one.
Rect rectOf(const RECT& r);

}  // namespace platform::user
