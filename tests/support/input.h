// Host input queued for USER as a backend hands it over: keys with the
// modifiers held, characters, pointer moves and button presses. Nothing is
// pumped; the test decides when the messages are taken.
#pragma once

#include <cstdint>

#include "display/backend.h"
#include "user/internal.h"

namespace testing_support {

using InputKind = platform::display::InputEvent::Kind;
using platform::display::MouseButton;

// `kind` is KeyDown or KeyUp.
inline void queueKey(InputKind kind, uint16_t vk, bool shift = false, bool alt = false) {
    platform::display::InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.shift = shift;
    e.alt = alt;
    platform::user::queueInput(e);
}

// A code page 932 character (double-byte: lead << 8 | trail); `fromKey`
// when the host made it from the key pressed just before.
inline void queueChar(uint16_t ch, bool fromKey = false) {
    platform::display::InputEvent e;
    e.kind = InputKind::Char;
    e.ch = ch;
    e.fromKey = fromKey;
    platform::user::queueInput(e);
}

// The pointer to (x, y) on the screen.
inline void queueMove(int x, int y) {
    platform::display::InputEvent e;
    e.kind = InputKind::MouseMove;
    e.x = x;
    e.y = y;
    platform::user::queueInput(e);
}

// `kind` is ButtonDown or ButtonUp.
inline void queueButton(InputKind kind, MouseButton button = MouseButton::Left,
                        bool shift = false) {
    platform::display::InputEvent e;
    e.kind = kind;
    e.button = button;
    e.shift = shift;
    platform::user::queueInput(e);
}

// A key pressed and released.
inline void queueKeyPress(uint16_t vk, bool shift = false, bool alt = false) {
    queueKey(InputKind::KeyDown, vk, shift, alt);
    queueKey(InputKind::KeyUp, vk, shift, alt);
}

// The pointer to (x, y) on the screen and a click of the left button there.
inline void queueClick(int x, int y) {
    queueMove(x, y);
    queueButton(InputKind::ButtonDown);
    queueButton(InputKind::ButtonUp);
}

// A point of a window's client area, on the screen.
inline POINT onScreen(HWND window, int x, int y) {
    const platform::Rect client = platform::user::clientAreaOnScreen(window);
    return POINT{static_cast<int16_t>(client.left + x), static_cast<int16_t>(client.top + y)};
}

}  // namespace testing_support
