#include "display/x11_input.h"

#include "display/evdev_keys.h"
#include "display/x11_keymap.h"

namespace platform::display {

namespace {

// Ctrl or Alt held make a key a command, which types nothing. Written before
// Xlib's headers, whose macro None would take the name.
CommandModifier commandOf(bool ctrlOrAlt) {
    return ctrlOrAlt ? CommandModifier::Held : CommandModifier::None;
}

}  // namespace

}  // namespace platform::display

// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
// clang-format on

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

InputEvent event(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

// The wheel's buttons: up, down, left, right.
constexpr unsigned kFirstWheelButton = 4;
constexpr unsigned kLastWheelButton = 7;

}  // namespace

bool X11Input::translate(XEvent& e) {
    switch (e.type) {
        case KeyPress:
        case KeyRelease:
            return handleKey(e);
        case ButtonPress:
        case ButtonRelease:
            return handleButton(e);
        case MotionNotify:
            return handleMotion(e.xmotion.x / scale_, e.xmotion.y / scale_);
        case FocusIn:
        case FocusOut:
            return handleFocus(e);
        default:
            return false;
    }
}

const KeyboardLayout* X11Input::layout() {
    if (!keymapTried_) {
        keymapTried_ = true;
        keymap_ = x11::connectKeymap(display_.c_str());
    }
    return keymap_ ? keymap_->current() : nullptr;
}

// Every key makes a key message, so that every key press reaches the
// program (and closes the saver); its character follows it. The host's
// input method is never engaged: the keys type their own characters.
bool X11Input::handleKey(XEvent& e) {
    const uint32_t code = e.xkey.keycode - kXKeycodeOffset;
    const unsigned state = e.xkey.state;
    const KeyboardLayout* current = layout();
    const bool press = e.type == KeyPress;
    // A key held repeats as presses alone, as the platform's keys do, not
    // as a release and a press each time. Asked at the first press, which
    // only repeats after the server's delay.
    if (press && !repeatsDetected_) {
        repeatsDetected_ = true;
        Bool supported = False;
        XkbSetDetectableAutoRepeat(e.xkey.display, True, &supported);
    }
    InputEvent k = event(press ? Kind::KeyDown : Kind::KeyUp);
    k.vk = virtualKeyOfEvdevKey(code, current);
    k.shift = (state & ShiftMask) != 0;
    k.ctrl = (state & ControlMask) != 0;
    k.alt = (state & Mod1Mask) != 0;
    deliver(k);
    if (!press) return true;
    const KeyModifiers held{k.shift, (state & LockMask) != 0, (state & Mod2Mask) != 0};
    if (const uint16_t ch = characterOfEvdevKey(code, held, commandOf(k.ctrl || k.alt), current)) {
        InputEvent c = event(Kind::Char);
        c.ch = ch;
        c.fromKey = true;
        deliver(c);
    }
    return true;
}

bool X11Input::handleMotion(int x, int y) {
    if (echoes_.echoes(x, y)) return false;
    const POINT at = sink_.cursor();
    if (at.x == x && at.y == y) return false;
    InputEvent m = event(Kind::MouseMove);
    m.x = x;
    m.y = y;
    deliver(m);
    return true;
}

// The platform knows no wheel: a turn of it is taken as a click of the
// middle button, so that it closes the saver as any button does. Other
// buttons (back, forward) make nothing.
bool X11Input::handleButton(const XEvent& e) {
    const XButtonEvent& b = e.xbutton;
    const bool press = e.type == ButtonPress;
    const bool shift = (b.state & ShiftMask) != 0;
    const bool ctrl = (b.state & ControlMask) != 0;
    if (b.button >= kFirstWheelButton && b.button <= kLastWheelButton) {
        if (!press) return false;
        for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp}) {
            InputEvent click = event(kind);
            click.button = MouseButton::Middle;
            click.shift = shift;
            click.ctrl = ctrl;
            deliver(click);
        }
        return true;
    }
    MouseButton button;
    switch (b.button) {
        case Button1:
            button = MouseButton::Left;
            break;
        case Button2:
            button = MouseButton::Middle;
            break;
        case Button3:
            button = MouseButton::Right;
            break;
        default:
            return false;
    }
    handleMotion(b.x / scale_, b.y / scale_);  // the press happens where the host cursor is
    InputEvent out = event(press ? Kind::ButtonDown : Kind::ButtonUp);
    out.button = button;
    out.shift = shift;
    out.ctrl = ctrl;
    deliver(out);
    return true;
}

// The focus as the user sees it: a grab's comings and goings (a global
// hot key, our own keyboard grab) and the pointer's moves inside the
// window are no change of it.
bool X11Input::handleFocus(const XEvent& e) {
    const XFocusChangeEvent& f = e.xfocus;
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab) return false;
    if (f.detail == NotifyInferior || f.detail == NotifyPointer) return false;
    const bool in = e.type == FocusIn;
    if (in == focused_) return false;
    focused_ = in;
    deliver(event(in ? Kind::FocusGained : Kind::FocusLost));
    return true;
}

}  // namespace platform::display
