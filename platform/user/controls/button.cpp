// A button follows the pointer while its left button is held: pushed while
// the pointer is inside, and clicked only when the button is released
// inside. Space pushes it on key down and clicks it on key up. A click of a
// check box of the automatic kind toggles it before the parent hears of it.
#include "user/controls/button.h"

#include <algorithm>
#include <string>

#include "user/controls/control_store.h"
#include "user/controls/control_text.h"
#include "user/controls/notify.h"
#include "user/paint_kit.h"
#include "user/state.h"
#include "user/system_colours.h"

namespace platform::user::controls {

namespace {

// The low four bits of the window style hold the button's type.
constexpr DWORD kTypeMask = 0x000F;
constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;

// What a button must remember between messages. It lives from WM_NCCREATE to WM_NCDESTROY. The
// type and the text are not kept here but read from the Window each time, so a changed style
// counts from the next message on.
struct ButtonState : ClassData {
    // 0 or 1: click toggles it and onSetCheck reduces other values to these two.
    UINT check = 0;
    bool pushed = false;     // drawn pushed in
    bool mouseHeld = false;  // the left button went down on this button
    // Space went down on this button; without it a key up does not click.
    bool spaceHeld = false;
    bool focused = false;
};

constexpr ControlStore<ButtonState> buttons;

// A window that no longer exists counts as a push button, so callers need no test of their own.
DWORD typeOf(HWND window) {
    const Window* w = find(window);
    return w ? (w->style & kTypeMask) : BS_PUSHBUTTON;
}

bool isPushButton(DWORD type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool isCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

std::string textOf(HWND window) {
    const Window* w = find(window);
    return w ? w->text : std::string();
}

void redraw(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
}

// The early return matters while dragging: each mouse move calls this, and only a crossing of the
// button's edge should cause a repaint.
void setPushed(HWND window, ButtonState& b, bool pushed) {
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    redraw(window);
}

bool insideClient(HWND window, LPARAM lParam) {
    const auto x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const auto y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    return clientBox(window).contains(x, y);
}

// Shared end of a mouse and a keyboard click. Only the automatic check box changes its own mark; a
// plain BS_CHECKBOX leaves that to the parent, which can send BM_SETCHECK.
void click(HWND window) {
    const DWORD type = typeOf(window);
    if (type == BS_AUTOCHECKBOX) {
        if (ButtonState* b = buttons.find(window)) {
            b->check = b->check ? 0 : 1;
            redraw(window);
        }
    }
    // Last, because the parent may do anything in its handler, even destroy this button. Nothing
    // of the button's state may be used after it.
    notifyParent(window, BN_CLICKED);
}

// --- Painting ---------------------------------------------------------------

COLORREF textColour(HWND window) {
    return IsWindowEnabled(window) ? sysColour(SysColour::ButtonText)
                                   : sysColour(SysColour::GrayText);
}

// The focus rectangle goes round the text with a pixel to spare, kept
// inside `limit`.
void drawFocus(Painter& painter, const Rect& text, const Rect& limit) {
    painter.dottedFrame(Rect{std::max(text.left - 2, limit.left), std::max(text.top - 1, limit.top),
                             std::min(text.right + 2, limit.right),
                             std::min(text.bottom + 1, limit.bottom)});
}

// The text centred in `area`, as DrawText places a single line.
Rect centredTextBox(HDC dc, const std::string& text, const Rect& area) {
    const Rect size = rectOf(measureText(dc, text, toRECT(area), DT_SINGLELINE));
    const int left = area.left + (area.width() - size.width()) / 2;
    const int top = area.top + (area.height() - size.height()) / 2;
    return Rect{left, top, left + size.width(), top + size.height()};
}

// A grey 3-D button: a black frame (two pixels for the default button)
// with its corners left out, white light at the top and left, grey shadow
// at the bottom and right; pushed in, only a shadow at the top and left.
void paintPushButton(HWND window, Painter& painter, const ButtonState& b) {
    const Rect all = clientBox(window);
    const bool isDefault = typeOf(window) == BS_DEFPUSHBUTTON;
    painter.fill(all, sysColour(SysColour::Window));
    const int border = isDefault ? 2 : 1;
    const COLORREF frame = sysColour(SysColour::WindowFrame);
    painter.horizontal(all.left + 1, all.right - 1, all.top, frame);
    painter.horizontal(all.left + 1, all.right - 1, all.bottom - 1, frame);
    painter.vertical(all.left, all.top + 1, all.bottom - 1, frame);
    painter.vertical(all.right - 1, all.top + 1, all.bottom - 1, frame);
    if (isDefault) painter.frame(inset(all, 1), frame);
    const Rect face = inset(all, border);
    painter.fill(face, sysColour(SysColour::ButtonFace));
    const COLORREF shadow = sysColour(SysColour::ButtonShadow);
    int shift = 0;
    if (b.pushed) {
        painter.horizontal(face.left, face.right, face.top, shadow);
        painter.vertical(face.left, face.top, face.bottom, shadow);
        shift = 1;
    } else {
        const COLORREF light = sysColour(SysColour::ButtonHighlight);
        for (int i = 0; i < 2; ++i) {
            painter.horizontal(face.left, face.right - 1 - i, face.top + i, light);
            painter.vertical(face.left + i, face.top, face.bottom - 1 - i, light);
            painter.horizontal(face.left + i + 1, face.right, face.bottom - 1 - i, shadow);
            painter.vertical(face.right - 1 - i, face.top + i + 1, face.bottom, shadow);
        }
    }
    const std::string text = textOf(window);
    const Rect textBox = centredTextBox(painter.dc(), text, face).offset(shift, shift);
    drawTextIn(painter.dc(), text, toRECT(textBox), DT_LEFT | DT_SINGLELINE, textColour(window));
    if (b.focused) drawFocus(painter, textBox, inset(face, 2));
}

// A white square with a black frame at the left, vertically centred, a
// cross in it when checked; the text to its right.
void paintCheckBox(HWND window, Painter& painter, const ButtonState& b) {
    const Rect all = clientBox(window);
    painter.fill(all, sysColour(SysColour::Window));
    const int top = all.top + (all.height() - kCheckBoxSize) / 2;
    const Rect box{all.left, top, all.left + kCheckBoxSize, top + kCheckBoxSize};
    const COLORREF ink = sysColour(SysColour::WindowFrame);
    painter.frame(box, ink);
    if (b.pushed) painter.frame(inset(box, 1), ink);
    if (b.check) {
        // Corner to corner inside the frame, each line's last pixel the
        // frame's own.
        painter.line({box.left + 1, box.top + 1}, {box.right - 1, box.bottom - 1}, ink);
        painter.line({box.right - 2, box.top + 1}, {box.left, box.bottom - 1}, ink);
    }
    const Rect area{box.right + kCheckTextGap, all.top, all.right, all.bottom};
    const std::string text = textOf(window);
    const Rect size = rectOf(measureText(painter.dc(), text, toRECT(area), DT_SINGLELINE));
    const int textTop = all.top + (all.height() - size.height()) / 2;
    const Rect textBox{area.left, textTop, std::min(size.right, area.right),
                       textTop + size.height()};
    drawTextIn(painter.dc(), text, toRECT(textBox), DT_LEFT | DT_SINGLELINE, textColour(window));
    if (b.focused) drawFocus(painter, textBox, all);
}

// A black frame whose top edge runs through the middle of the first text
// line, broken behind the text at the top-left. Only the frame and the text
// are drawn: the controls inside the box show through.
void paintGroupBox(HWND window, Painter& painter) {
    const Rect all = clientBox(window);
    const COLORREF ink = sysColour(SysColour::WindowFrame);
    painter.frame(Rect{all.left, all.top + kLineHeight / 2, all.right, all.bottom}, ink);
    const std::string text = textOf(window);
    if (text.empty()) return;
    const Rect start{all.left + kCharWidth, all.top, all.right - kCharWidth, all.bottom};
    const Rect size = rectOf(measureText(painter.dc(), text, toRECT(start), DT_SINGLELINE));
    const Rect textBox{start.left, start.top, std::min(size.right, start.right), size.bottom};
    painter.fill(textBox, sysColour(SysColour::Window));
    drawTextIn(painter.dc(), text, toRECT(textBox), DT_LEFT | DT_SINGLELINE, textColour(window));
}

LRESULT onPaint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    {
        Painter painter(dc);
        const ButtonState* b = buttons.find(window);
        const DWORD type = typeOf(window);
        if (b && isPushButton(type))
            paintPushButton(window, painter, *b);
        else if (b && isCheckBox(type))
            paintCheckBox(window, painter, *b);
        else if (type == BS_GROUPBOX)
            paintGroupBox(window, painter);
    }
    EndPaint(window, &paint);
    return 0;
}

// --- Input ------------------------------------------------------------------

LRESULT onButtonDown(HWND window, ButtonState& b) {
    // Done before any state is changed, since losing and gaining focus runs other windows' code.
    if (GetFocus() != window) SetFocus(window);
    // That code may have destroyed this button, and then `b` refers to state that is gone; it must
    // not be touched before this test.
    if (!find(window)) return 0;
    b.mouseHeld = true;
    // With the capture, moves and the release reach this button even when the pointer has left it.
    SetCapture(window);
    setPushed(window, b, true);
    return 0;
}

LRESULT onMouseMove(HWND window, ButtonState& b, WPARAM keys, LPARAM lParam) {
    if (!b.mouseHeld) return 0;
    // The release happened where this button could not see it.
    if (!(keys & MK_LBUTTON)) {
        // The press is given up without a click.
        b.mouseHeld = false;
        if (GetCapture() == window) ReleaseCapture();
        setPushed(window, b, false);
        return 0;
    }
    // Dragging out lets the button up and dragging back in pushes it again; the press itself goes
    // on until the release.
    setPushed(window, b, insideClient(window, lParam));
    return 0;
}

// A release whose press began elsewhere is ignored. The press is fully undone before click, as the
// parent's handler may start a dialog or destroy the button, and must not find it still held or
// captured.
LRESULT onButtonUp(HWND window, ButtonState& b, LPARAM lParam) {
    if (!b.mouseHeld) return 0;
    b.mouseHeld = false;
    if (GetCapture() == window) ReleaseCapture();
    setPushed(window, b, false);
    if (insideClient(window, lParam)) click(window);
    return 0;
}

LRESULT onKeyDown(HWND window, ButtonState& b, WPARAM key) {
    // Space is ignored during a mouse press, so that two presses do not share `pushed`. Key repeat
    // does no harm: it sets the same flags again, and the click comes once, on key up.
    if (key != VK_SPACE || b.mouseHeld) return 0;
    b.spaceHeld = true;
    setPushed(window, b, true);
    return 0;
}

LRESULT onKeyUp(HWND window, ButtonState& b, WPARAM key) {
    if (key != VK_SPACE || !b.spaceHeld) return 0;
    b.spaceHeld = false;
    setPushed(window, b, false);
    click(window);
    return 0;
}

// Losing the focus cancels a press by mouse or key: with both held flags cleared, the later
// release does not click. `pushed` is set directly because the redraw below happens in any case.
LRESULT onFocus(HWND window, ButtonState& b, bool gained) {
    b.focused = gained;
    if (!gained) {
        if (b.mouseHeld && GetCapture() == window) ReleaseCapture();
        b.mouseHeld = b.spaceHeld = false;
        b.pushed = false;
    }
    redraw(window);
    return 0;
}

// --- Button messages ----------------------------------------------------------

LRESULT onGetDlgCode(HWND window) {
    // Tells the dialog manager which buttons can carry the default border: the two push button
    // types name their present state, while a check box answers as a button without one.
    switch (typeOf(window)) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

// Any nonzero value checks the box, so 2 is stored as 1. The parent is not notified; only click
// does that.
LRESULT onSetCheck(HWND window, ButtonState& b, WPARAM check) {
    if (!isCheckBox(typeOf(window))) return 0;
    const UINT next = check ? 1 : 0;
    if (b.check != next) {
        b.check = next;
        redraw(window);
    }
    return 0;
}

// The check value and the two flags share one number: a checked box with the focus that is not
// pushed gives 1 | kButtonFocused.
LRESULT onGetState(const ButtonState& b) {
    return static_cast<LRESULT>(b.check) | (b.pushed ? kButtonPushed : 0) |
           (b.focused ? kButtonFocused : 0);
}

// The dialog manager moves the default border with this message.
LRESULT onSetStyle(HWND window, WPARAM style, LPARAM redrawNow) {
    Window* w = find(window);
    if (!w) return 0;
    // Only the type bits are taken from the message. A style of 0x50010000 with a request of 1
    // becomes 0x50010001, keeping visibility, tab stop and the like.
    const DWORD next = (w->style & ~kTypeMask) | (style & kTypeMask);
    if (next == w->style) return 0;
    w->style = next;
    if (LOWORD(static_cast<DWORD>(redrawNow))) redraw(window);
    return 0;
}

// The default procedure stores the text first; the redraw is needed because painting reads the
// text from the window.
LRESULT onSetText(HWND window, LPARAM text) {
    const LRESULT result = DefWindowProc(window, WM_SETTEXT, 0, text);
    redraw(window);
    return result;
}

LRESULT withState(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ButtonState& b) {
    switch (message) {
        case WM_PAINT:
            return onPaint(window);
        case WM_LBUTTONDOWN:
        // In a fast pair of clicks the second press can arrive as a double-click message; treated
        // as anything but a press, it would be lost.
        case WM_LBUTTONDBLCLK:
            return onButtonDown(window, b);
        case WM_MOUSEMOVE:
            return onMouseMove(window, b, wParam, lParam);
        case WM_LBUTTONUP:
            return onButtonUp(window, b, lParam);
        case WM_KEYDOWN:
            return onKeyDown(window, b, wParam);
        case WM_KEYUP:
            return onKeyUp(window, b, wParam);
        case WM_SETFOCUS:
            return onFocus(window, b, true);
        case WM_KILLFOCUS:
            return onFocus(window, b, false);
        case BM_GETCHECK:
            return static_cast<LRESULT>(b.check);
        case BM_SETCHECK:
            return onSetCheck(window, b, wParam);
        case BM_GETSTATE:
            return onGetState(b);
        case BM_SETSTATE:
            // Changes the look alone. Neither held flag is set, so no click follows from it.
            setPushed(window, b, wParam != 0);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

// Works in two stages. Messages that need no ButtonState are answered in the switch, along with
// those that create and drop it; the others go to withState once the state is found.
LRESULT buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            buttons.fresh(window);
            return DefWindowProc(window, message, wParam, lParam);
        case WM_NCDESTROY:
            // Messages that still come after this find no state and get the default treatment
            // below.
            buttons.drop(window);
            return 0;
        case WM_NCHITTEST:
            // A group box lets clicks through to the controls it surrounds.
            if (typeOf(window) == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(window, message, wParam, lParam);
        case WM_ERASEBKGND:
            return 1;  // painting covers the whole button
        case WM_GETDLGCODE:
            return onGetDlgCode(window);
        case WM_SETTEXT:
            return onSetText(window, lParam);
        case WM_ENABLE:
            // The text colour depends on whether the window is enabled.
            redraw(window);
            return 0;
        case BM_SETSTYLE:
            return onSetStyle(window, wParam, lParam);
        default:
            break;
    }
    ButtonState* b = buttons.find(window);
    if (!b) return DefWindowProc(window, message, wParam, lParam);
    // A group box only paints: mouse, keyboard, focus and check messages get default handling, so
    // it can be neither pushed nor checked.
    if (typeOf(window) == BS_GROUPBOX && message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    return withState(window, message, wParam, lParam, *b);
}

}  // namespace platform::user::controls
