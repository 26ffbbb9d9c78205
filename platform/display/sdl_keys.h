// Host keys in the platform's terms: SDL key symbols and scan codes to
// virtual-key codes, and the characters keys type.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::display {

class KeyboardLayout;

// The virtual-key code of a host key. Every key has one: a key the platform
// names nothing for gets VK_UNASSIGNED, so that it still makes a key
// message (and closes the saver as any key does). With the user's layout at
// hand, the Japanese keyboard's own keys are known wherever it puts them.
uint16_t virtualKeyOf(const SDL_Keysym& key, const KeyboardLayout* layout = nullptr);

// The character a key types by itself, for when the host's input method is
// bypassed and nothing of the host composes text: what the user's layout
// gives the key with Shift, Caps Lock and Num Lock, as a code page 932
// character (double-byte: lead << 8 | trail). Without a layout (or for a key
// it does not name), printable ASCII from the key's symbol with a US-style
// Shift. 0 for keys that type nothing, for control characters (they come from
// the keys' messages) and for keys held with Ctrl or Alt (commands, not text).
uint16_t characterOfKey(const SDL_Keysym& key, const KeyboardLayout* layout = nullptr);

// The XKB name of the key at this position ("AE02" for the key of 2), null
// for positions that type nothing.
const char* keyNameOf(SDL_Scancode code);

}  // namespace platform::display
