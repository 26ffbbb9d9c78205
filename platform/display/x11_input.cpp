#include "display/x11_input.h"

#include "display/evdev_keys.h"
#include "display/x11_keymap.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
// clang-format on

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// The wheel's buttons: up, down, left, right.
constexpr unsigned kFirstWheelButton = 4;
constexpr unsigned kLastWheelButton = 7;

constexpr ButtonCodes kButtons{Button1, Button2, Button3};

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
            return input_.moveTo(e.xmotion.x / scale_, e.xmotion.y / scale_);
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
    const uint16_t vk = virtualKeyOfEvdevKey(code, current);
    const HeldKeys held{(state & ShiftMask) != 0, (state & ControlMask) != 0,
                        (state & Mod1Mask) != 0};
    if (!press) {
        input_.keyUp(vk, held);
        return true;
    }
    const HeldModifiers modifiers{
        {held.shift, (state & LockMask) != 0, (state & Mod2Mask) != 0}, held.ctrl, held.alt};
    input_.keyDown(vk, held, characterOfEvdevKey(code, modifiers, current));
    return true;
}

// A turn of the wheel is a click of the middle button; other buttons (back,
// forward) make nothing.
bool X11Input::handleButton(const XEvent& e) {
    const XButtonEvent& b = e.xbutton;
    const bool press = e.type == ButtonPress;
    const HeldKeys held{(b.state & ShiftMask) != 0, (b.state & ControlMask) != 0};
    if (b.button >= kFirstWheelButton && b.button <= kLastWheelButton) {
        if (!press) return false;
        input_.wheelTurned(held);
        return true;
    }
    const std::optional<MouseButton> button = kButtons.of(b.button);
    if (!button) return false;
    // The press happens where the host cursor is.
    input_.button(*button, press ? Press::Down : Press::Up, b.x / scale_, b.y / scale_, held);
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
    input_.deliver(in ? Kind::FocusGained : Kind::FocusLost);
    return true;
}

}  // namespace platform::display
