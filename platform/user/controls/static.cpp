// A static control draws its text or its icon on the window colour and
// takes no input: the mouse passes through it to what lies beneath.
#include "user/controls/static.h"

#include <string>

#include "user/controls/control_store.h"
#include "user/controls/control_text.h"
#include "user/paint_kit.h"
#include "user/state.h"
#include "user/system_colours.h"

namespace platform::user::controls {

namespace {

// These bits hold one type number, not separate flags, so they are masked and compared whole.
// SS_ICON is 3, which has the bits of both SS_CENTER (1) and SS_RIGHT (2).
constexpr DWORD kTypeMask = 0x000F;

struct StaticState : ClassData {
    HICON icon{};
};

constexpr ControlStore<StaticState> statics;

UINT textFormat(DWORD style) {
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if ((style & kTypeMask) == SS_CENTER) format |= DT_CENTER;
    if ((style & kTypeMask) == SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

// Fills the whole client area first, since WM_ERASEBKGND is answered without drawing anything. An
// icon control that has no icon yet shows just that background, and its text is not drawn.
LRESULT onPaint(HWND window, const StaticState& s) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const Window* w = find(window);
    const Rect all = clientBox(window);
    Painter(dc).fill(all, sysColour(SysColour::Window));
    if (w && (w->style & kTypeMask) == SS_ICON) {
        if (s.icon != HICON{}) DrawIcon(dc, 0, 0, s.icon);
    } else if (w) {
        const COLORREF ink = IsWindowEnabled(window) ? sysColour(SysColour::WindowText)
                                                     : sysColour(SysColour::GrayText);
        drawTextIn(dc, w->text, toRECT(all), textFormat(w->style), ink);
    }
    EndPaint(window, &paint);
    return 0;
}

// Hands the replaced handle back without destroying it, so the caller still has to deal with it.
// No erase is asked for because onPaint fills the background anyway.
LRESULT onSetIcon(HWND window, StaticState& s, WPARAM icon) {
    const HICON previous = s.icon;
    s.icon = static_cast<HICON>(icon);
    InvalidateRect(window, nullptr, FALSE);
    return static_cast<LRESULT>(previous);
}

}  // namespace

// The first switch takes the messages that need no StaticState, among them the two that create and
// drop it. The second runs only once the state has been found.
LRESULT staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            statics.fresh(window);
            return DefWindowProc(window, message, wParam, lParam);
        case WM_NCDESTROY:
            statics.drop(window);
            return 0;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;  // painting fills the whole control
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETTEXT: {
            // DefWindowProc stores the text in the window, which is where onPaint reads it from.
            const LRESULT result = DefWindowProc(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        // The ink depends on IsWindowEnabled, so a change of that state needs a repaint.
        case WM_ENABLE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        default:
            break;
    }
    StaticState* s = statics.find(window);
    // Without state, as after WM_NCDESTROY has dropped it, a message gets the default handling.
    if (!s) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            return onPaint(window, *s);
        case STM_SETICON:
            return onSetIcon(window, *s, wParam);
        case STM_GETICON:
            return static_cast<LRESULT>(s->icon);
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace platform::user::controls
