// Host keys in the platform's terms: SDL key symbols and scan codes to
// virtual-key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::display {

// The virtual-key code of a host key, or 0 for keys the platform has none for.
uint16_t virtualKeyOf(const SDL_Keysym& key);

// The character a key types by itself, for when the host's input method is
// bypassed and nothing of the host composes text: printable ASCII from the
// key's symbol, with Shift (a US-style top row and punctuation) and Caps Lock
// applied, the keypad's digits and operators; 0 for any other key and for
// keys held with Ctrl or Alt (those are commands, not text).
uint8_t characterOfKey(const SDL_Keysym& key);

}  // namespace platform::display
