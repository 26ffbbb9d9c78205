/*
 * Turns pointer, button, wheel and key reports, already in the platform's terms, into InputEvents
 * for one callback. Motion is checked against the pending warps and then against the program's
 * cursor, so echoes and repeats make no event. A button goes through the same check before its own
 * event; keys and the wheel leave the cursor alone.
 */
#include "display/host_input.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// A button carries Shift and Ctrl alone: the backends pass every held key,
// and Alt is left out here.
InputEvent buttonEvent(Kind kind, MouseButton button, HeldKeys held) {
    InputEvent b = inputEvent(kind);
    b.button = button;
    b.shift = held.shift;
    b.ctrl = held.ctrl;
    return b;
}

}  // namespace

InputEvent inputEvent(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

InputEvent keyEvent(InputEvent::Kind kind, uint16_t vk, HeldKeys held) {
    InputEvent k = inputEvent(kind);
    k.vk = vk;
    k.shift = held.shift;
    k.ctrl = held.ctrl;
    k.alt = held.alt;
    return k;
}

std::optional<MouseButton> ButtonCodes::of(uint32_t code) const {
    if (code == left) return MouseButton::Left;
    if (code == middle) return MouseButton::Middle;
    if (code == right) return MouseButton::Right;
    return std::nullopt;
}

bool HostInput::moveTo(int x, int y) {
    // The echo test comes first because it takes the warp off the pending list. After the cursor
    // test, a warp to where the cursor already is would stay pending and swallow a later motion of
    // the user to that point.
    if (echoes_.echoes(x, y)) return false;
    const POINT at = cursor_();
    if (at.x == x && at.y == y) return false;
    InputEvent m = inputEvent(Kind::MouseMove);
    m.x = x;
    m.y = y;
    deliver(m);
    return true;
}

void HostInput::button(MouseButton button, Press press, int x, int y, HeldKeys held) {
    // The result is ignored: the button event goes out whether or not a move came before it.
    moveTo(x, y);
    deliver(buttonEvent(press == Press::Down ? Kind::ButtonDown : Kind::ButtonUp, button, held));
}

void HostInput::wheelTurned(HeldKeys held) {
    for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp})
        deliver(buttonEvent(kind, MouseButton::Middle, held));
}

void HostInput::keyDown(uint16_t vk, HeldKeys held, uint16_t typed) {
    deliver(keyEvent(Kind::KeyDown, vk, held));
    if (!typed) return;
    InputEvent c = inputEvent(Kind::Char);
    c.ch = typed;
    c.fromKey = true;
    deliver(c);
}

void HostInput::keyUp(uint16_t vk, HeldKeys held) {
    deliver(keyEvent(Kind::KeyUp, vk, held));
}

}  // namespace platform::display
