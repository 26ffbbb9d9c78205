// The non-client area: the frame and the caption that a window's style
// reserves around its client area, how they are measured, hit-tested and
// painted. Painting goes through a screen context clipped to the frame's
// visible part, so it never touches the client area or a window above.
#include <algorithm>

#include "gdi/dc.h"
#include "user/draw_text.h"
#include "user/paint_kit.h"
#include "user/state.h"
#include "user/system_colours.h"

namespace platform::user {

namespace {

// Heights of the non-client parts, in pixels.
constexpr int kCaptionHeight = 18;  // the caption bar and the line below it
constexpr int kDialogFrame = 4;
constexpr int kBorder = 1;

int frameWidth(const Window& w) {
    const bool pureDialogFrame = (w.style & WS_DLGFRAME) && !(w.style & WS_BORDER);
    if (pureDialogFrame || (!w.isChild() && (w.style & DS_MODALFRAME))) return kDialogFrame;
    return (w.style & WS_BORDER) ? kBorder : 0;
}

bool hasCaption(const Window& w) {
    return (w.style & WS_CAPTION) == WS_CAPTION;
}

bool hasSystemMenu(const Window& w) {
    return hasCaption(w) && (w.style & WS_SYSMENU);
}

// The caption bar inside the frame, without the line that closes it.
Rect captionBar(const Window& w) {
    const Rect inner = inset(w.rect, frameWidth(w));
    return {inner.left, inner.top, inner.right, inner.top + kCaptionHeight - 1};
}

// The system-menu box: a square at the caption's left end, the line on its
// right included.
Rect systemMenuBox(const Window& w) {
    const Rect bar = captionBar(w);
    return {bar.left, bar.top, std::min(bar.left + bar.height() + 1, bar.right), bar.bottom};
}

// A grey box closed by a frame line on its right, with the bar that stands
// for the menu across its middle, white over its dark shadow.
void paintSystemMenuBox(Painter& painter, const Rect& box) {
    if (box.width() < 4 || box.height() < 6) return;
    painter.fill(box, sysColour(SysColour::ButtonFace));
    painter.vertical(box.right - 1, box.top, box.bottom, sysColour(SysColour::WindowFrame));
    const int middle = box.top + box.height() / 2;
    const int left = box.left + box.width() / 5;
    const int right = box.right - 1 - box.width() / 5;
    painter.fill({left + 1, middle - 1, right + 1, middle + 2}, sysColour(SysColour::ButtonShadow));
    painter.fill({left, middle - 2, right, middle + 1}, sysColour(SysColour::ButtonHighlight));
}

// The caption's text, centred in the bar beside the system-menu box; a text
// too long for the bar starts at its left, so its beginning shows.
void paintCaptionText(HDC dc, const Window& w) {
    if (w.text.empty()) return;
    Rect bar = captionBar(w);
    if (hasSystemMenu(w)) bar.left = systemMenuBox(w).right;
    if (bar.empty()) return;
    const RECT box = toRECT(bar);
    const COLORREF ink = w.activeLook ? sysColour(SysColour::CaptionText)
                                      : sysColour(SysColour::InactiveCaptionText);
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const RECT extent = measureText(dc, w.text, box, kFormat);
    const bool fits = extent.right - extent.left <= box.right - box.left;
    drawTextInColour(dc, w.text, box, kFormat | (fits ? DT_CENTER : DT_LEFT), ink);
}

// The outer line and the line under the caption are the window frame; a
// dialog frame's thick part between them is the border colour.
void paintFrame(Painter& painter, const Window& w) {
    const int thickness = frameWidth(w);
    painter.fill(w.rect, sysColour(SysColour::WindowFrame));
    if (thickness > 1) {
        painter.fill(inset(w.rect, 1), w.activeLook ? sysColour(SysColour::ActiveBorder)
                                                    : sysColour(SysColour::InactiveBorder));
        painter.fill(inset(w.rect, thickness), sysColour(SysColour::WindowFrame));
    }
    if (hasCaption(w))
        painter.fill(captionBar(w), w.activeLook ? sysColour(SysColour::ActiveCaption)
                                                 : sysColour(SysColour::InactiveCaption));
    if (hasSystemMenu(w)) paintSystemMenuBox(painter, systemMenuBox(w));
    if (hasCaption(w)) paintCaptionText(painter.dc(), w);
}

}  // namespace

Rect clientAreaOf(const Window& w) {
    Rect r = inset(w.rect, frameWidth(w));
    if (hasCaption(w)) r.top += kCaptionHeight;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool hasNonClientArea(const Window& w) {
    return frameWidth(w) > 0 || hasCaption(w);
}

LRESULT hitTestNonClient(const Window& w, int x, int y) {
    if (!w.rect.contains(x, y)) return HTNOWHERE;
    if (clientAreaOf(w).contains(x, y)) return HTCLIENT;
    if (hasSystemMenu(w) && systemMenuBox(w).contains(x, y)) return HTSYSMENU;
    if (hasCaption(w) && captionBar(w).contains(x, y)) return HTCAPTION;
    return HTBORDER;
}

void paintNonClient(HWND window) {
    const Window* w = find(window);
    if (!w || !hasNonClientArea(*w)) return;
    Region frame;
    visibleWindowRegion(window, &frame);
    frame.subtract(clientAreaOf(*w));
    if (frame.empty()) return;
    const HDC dc = gdi::openWindowDc(HWND{}, &frame);
    {
        Painter painter(dc);
        paintFrame(painter, *w);
    }
    gdi::closeDc(dc);
}

void sendPendingNonClientPaint(HWND window) {
    Window* w = find(window);
    if (!w || !w->ncPaintPending) return;
    w->ncPaintPending = false;
    SendMessage(window, WM_NCPAINT, 0, 0);
}

}  // namespace platform::user
