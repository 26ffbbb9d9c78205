// Host input turned into the platform's messages: keys go to the focus
// window, mouse events to the window under the cursor. The cursor position
// follows the host at once (GetCursorPos sees it before the message is read).
#include <deque>

#include "core/clock.h"
#include "core/trace.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

using display::InputEvent;
using display::MouseButton;

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;
constexpr DWORD kAltContextBit = 0x20000000u;
constexpr DWORD kPreviousStateBit = 0x40000000u;
constexpr DWORD kTransitionBit = 0x80000000u;

Input& input() {
    return state().input;
}

WPARAM buttonBit(MouseButton b) {
    switch (b) {
        case MouseButton::Left:
            return MK_LBUTTON;
        case MouseButton::Right:
            return MK_RBUTTON;
        case MouseButton::Middle:
            return MK_MBUTTON;
    }
    return 0;
}

UINT buttonMessage(MouseButton b, int kind /* 0 down, 1 up, 2 double */) {
    const UINT base = b == MouseButton::Left    ? WM_LBUTTONDOWN
                      : b == MouseButton::Right ? WM_RBUTTONDOWN
                                                : WM_MBUTTONDOWN;
    return static_cast<UINT>(base + kind);
}

WPARAM mouseKeyState() {
    const Input& in = input();
    return static_cast<WPARAM>(in.buttonState | (in.shift ? MK_SHIFT : 0) |
                               (in.ctrl ? MK_CONTROL : 0));
}

struct MouseTarget {
    HWND window{};
    LRESULT hit = HTNOWHERE;
};

// The visible child of `parent` at the point that does not let the mouse
// through, and its hit-test code; a child answering HTTRANSPARENT (a group
// box, a label) is passed over for the siblings beneath it, so a click
// inside a group box reaches the control there.
MouseTarget childAt(HWND parent, POINT p) {
    const Window* w = find(parent);
    if (!w || !clientAreaOf(*w).contains(p.x, p.y)) return {};
    const std::vector<HWND> children = w->children;  // top of the z-order first
    for (HWND child : children) {
        const Window* c = find(child);
        if (!c || !(c->style & WS_VISIBLE) || !c->rect.contains(p.x, p.y)) continue;
        const LRESULT hit = SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        if (hit != HTTRANSPARENT && find(child)) return {child, hit};
    }
    return {};
}

// The window that takes mouse input at the cursor, and what part of it is
// there; no window when it (or its top-level window) is disabled, as an
// owner is while its modal dialog runs. The window holding the capture takes
// the mouse as client input wherever the cursor is.
MouseTarget mouseTarget(POINT p) {
    if (find(input().capture)) return {input().capture, HTCLIENT};
    const HWND under = windowAt(p.x, p.y);
    if (!find(under)) return {};
    MouseTarget target{topLevelOf(under), HTNOWHERE};
    for (MouseTarget child; (child = childAt(target.window, p)).window != HWND{};) target = child;
    if (target.window == topLevelOf(under))
        target.hit = SendMessage(target.window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    const Window* w = find(target.window);
    return w && takesInput(*w) ? target : MouseTarget{};
}

LPARAM clientPoint(HWND window, POINT p) {
    const Rect client = clientAreaOnScreen(window);
    return MAKELPARAM(static_cast<WORD>(p.x - client.left), static_cast<WORD>(p.y - client.top));
}

void sendSetCursor(HWND window, LRESULT hit, UINT mouseMessage) {
    SendMessage(window, WM_SETCURSOR, static_cast<WPARAM>(window),
                MAKELPARAM(static_cast<WORD>(hit), mouseMessage));
}

// The frame and caption get the non-client twin of a mouse message.
UINT nonClientMessage(UINT clientMessage) {
    return clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
}

// A button press's message: a double click when it is the second press of
// the same button on the same window of a CS_DBLCLKS class, soon enough and
// near enough to the first. The press is remembered for the next one (a
// double click starts the count again).
UINT buttonDownMessage(MouseButton button, HWND target, POINT p) {
    const Window* w = find(target);
    const uint32_t now = clock().now();
    LastClick& last = input().lastClick;
    const bool isDouble = (w->windowClass->style & CS_DBLCLKS) && last.valid &&
                          last.window == target && last.button == button &&
                          now - last.time <= kDoubleClickMs &&
                          std::abs(last.x - p.x) <= kDoubleClickDistance / 2 &&
                          std::abs(last.y - p.y) <= kDoubleClickDistance / 2;
    last = isDouble ? LastClick{} : LastClick{target, button, now, p.x, p.y, true};
    return buttonMessage(button, isDouble ? 2 : 0);
}

// A click activates the window's top-level window unless that answers
// WM_MOUSEACTIVATE with MA_NOACTIVATE (an open menu does).
void activateOnClick(HWND target, MouseButton button) {
    const HWND top = topLevelOf(target);
    if (state().active != top &&
        SendMessage(top, WM_MOUSEACTIVATE, static_cast<WPARAM>(top),
                    MAKELPARAM(HTCLIENT, buttonMessage(button, 0))) != MA_NOACTIVATE)
        SetActiveWindow(top);
}

// The message for the client area carries the keys held and the point in
// the client; the frame's non-client twin the hit-test code and the point
// on the screen.
MSG mouseMessageFor(const MouseTarget& under, UINT message, POINT p) {
    MSG msg{};
    msg.hwnd = under.window;
    if (under.hit == HTCLIENT) {
        msg.message = message;
        msg.wParam = mouseKeyState();
        msg.lParam = clientPoint(under.window, p);
    } else {
        msg.message = nonClientMessage(message);
        msg.wParam = static_cast<WPARAM>(under.hit);
        msg.lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    return msg;
}

// Finds the window under the mouse, works out the message (a double click?),
// activates on a click, lets the window set the cursor, and builds the
// message. Activation and WM_SETCURSOR may destroy the window: it is looked
// up again after each.
bool mouseMessage(const InputEvent& e, MSG* msg) {
    const POINT p{static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)};
    const MouseTarget under = mouseTarget(p);
    if (!find(under.window)) return false;
    UINT message = WM_MOUSEMOVE;
    if (e.kind == InputEvent::Kind::ButtonDown) {
        message = buttonDownMessage(e.button, under.window, p);
        activateOnClick(under.window, e.button);
        if (!find(under.window)) return false;
    } else if (e.kind == InputEvent::Kind::ButtonUp) {
        message = buttonMessage(e.button, 1);
    }
    sendSetCursor(under.window, under.hit, message);
    if (!find(under.window)) return false;
    *msg = mouseMessageFor(under, message, p);
    return true;
}

// Keys go to the focus, else to the active window; never to a disabled one.
HWND keyTarget() {
    const State& s = state();
    for (HWND candidate : {s.focus, s.active})
        if (const Window* w = find(candidate)) return takesInput(*w) ? candidate : HWND{};
    return HWND{};
}

bool keyMessage(const InputEvent& e, MSG* msg) {
    const HWND target = keyTarget();
    if (!find(target)) return false;
    const bool down = e.kind == InputEvent::Kind::KeyDown;
    const bool alt = e.alt || e.vk == VK_MENU;
    const bool system = (alt && !e.ctrl) || e.vk == VK_F10;
    DWORD flags = 1;  // repeat count
    if (alt) flags |= kAltContextBit;
    if (!down) flags |= kPreviousStateBit | kTransitionBit;
    if (down) input().lastKeyDown = target;
    msg->hwnd = target;
    msg->message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg->wParam = e.vk;
    msg->lParam = static_cast<LPARAM>(flags);
    return true;
}

// A character of two bytes arrives as two WM_CHAR messages, lead byte first.
// A character the host made from a key follows that key: a key that opens a
// window and moves the focus (the saver's unlock prompt) does not also type
// itself into it.
bool charMessage(const InputEvent& e, MSG* msg) {
    const HWND lastKeyDown = input().lastKeyDown;
    const HWND target = e.fromKey && find(lastKeyDown) ? lastKeyDown : keyTarget();
    if (!find(target)) return false;
    msg->hwnd = target;
    msg->message = WM_CHAR;
    msg->lParam = 1;
    if (e.ch > 0xFF) {
        msg->wParam = static_cast<WPARAM>(e.ch >> 8);
        InputEvent trail = e;
        trail.ch = static_cast<uint16_t>(e.ch & 0xFF);
        input().events.push_front(trail);
    } else {
        msg->wParam = e.ch;
    }
    return true;
}

void systemCommand(const InputEvent& e) {
    const HWND target = state().active;
    if (!find(target)) return;
    const LRESULT result = SendMessage(target, WM_SYSCOMMAND, e.command, 0);
    trace::Event("syscommand")
        .num("hwnd", static_cast<uint16_t>(target))
        .hex("wparam", e.command)
        .num("result", result);
}

// Turns one queued event into a message; false when it makes none.
bool convert(const InputEvent& e, MSG* msg) {
    using Kind = InputEvent::Kind;
    Input& in = input();
    switch (e.kind) {
        case Kind::MouseMove:
            return mouseMessage(e, msg);
        case Kind::ButtonDown:
            in.buttonState |= buttonBit(e.button);
            in.shift = e.shift;
            in.ctrl = e.ctrl;
            return mouseMessage(e, msg);
        case Kind::ButtonUp:
            in.buttonState &= static_cast<WPARAM>(~buttonBit(e.button));
            return mouseMessage(e, msg);
        case Kind::KeyDown:
        case Kind::KeyUp:
            if (e.vk == VK_SHIFT)
                in.shift = e.kind == Kind::KeyDown;
            else if (e.kind == Kind::KeyDown)
                in.shift = e.shift;  // the modifiers held with this key
            if (e.vk == VK_CONTROL) in.ctrl = e.kind == Kind::KeyDown;
            return keyMessage(e, msg);
        case Kind::Char:
            return charMessage(e, msg);
        case Kind::FocusLost:
            trace::Event("host-keyboard").word("lost");
            deactivateApp();
            return false;
        case Kind::FocusGained:
            trace::Event("host-keyboard").word("gained");
            activateApp();
            return false;
        case Kind::SysCommand:
            systemCommand(e);
            return false;
        case Kind::Quit:
            PostQuitMessage(0);
            return false;
    }
    return false;
}

bool inRange(UINT message, UINT low, UINT high) {
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

bool isMouseEvent(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    return e.kind == Kind::MouseMove || e.kind == Kind::ButtonDown || e.kind == Kind::ButtonUp;
}

}  // namespace

// A mouse event keeps the point where it happened: read later, after the
// cursor moved on, it still lands there.
void queueInput(const display::InputEvent& event) {
    InputEvent queued = event;
    if (event.kind == InputEvent::Kind::MouseMove) setCursorPositionFromInput(event.x, event.y);
    if (isMouseEvent(event)) {
        const POINT p = cursorPosition();
        queued.x = p.x;
        queued.y = p.y;
    }
    input().events.push_back(queued);
}

bool takeInputMessage(HWND filter, UINT low, UINT high, bool remove, MSG* msg) {
    // Input is read in arrival order. An event turns into its message once
    // (finding its window has effects of its own: WM_SETCURSOR, activation);
    // a message the caller's filter passes over, or only peeks at, waits in
    // front of the events still to come.
    Input& in = input();
    const auto matches = [&](const MSG& m) {
        return inRange(m.message, low, high) && matchesWindowFilter(m.hwnd, filter);
    };
    for (auto it = in.converted.begin(); it != in.converted.end(); ++it) {
        if (!matches(*it)) continue;
        *msg = *it;
        if (remove) in.converted.erase(it);
        return true;
    }
    while (!in.events.empty()) {
        const InputEvent e = in.events.front();
        in.events.pop_front();
        MSG m;
        if (!convert(e, &m)) continue;
        m.time = clock().now();
        m.pt = isMouseEvent(e) ? POINT{static_cast<int16_t>(e.x), static_cast<int16_t>(e.y)}
                               : cursorPosition();
        const bool taken = matches(m);
        if (!taken || !remove) in.converted.push_back(m);
        if (!taken) continue;
        *msg = m;
        return true;
    }
    return false;
}

void dropInputOf(HWND window) {
    std::erase_if(input().converted, [window](const MSG& m) { return m.hwnd == window; });
}

bool shiftKeyDown() {
    return input().shift;
}

}  // namespace platform::user

using namespace platform::user;

// A control that follows a held mouse button (a pushed button, a selection
// being dragged) sees the release even when it happens outside it.
HWND SetCapture(HWND window) {
    const HWND previous = GetCapture();
    input().capture = find(window) ? window : HWND{};
    return previous;
}

void ReleaseCapture() {
    input().capture = HWND{};
}

HWND GetCapture() {
    return find(input().capture) ? input().capture : HWND{};
}
