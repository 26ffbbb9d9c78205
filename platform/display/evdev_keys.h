// Keys as the Linux input layer numbers them (the codes a Wayland compositor
// sends, and an X server's keycodes less 8), in the platform's terms: the
// place of each key, its virtual-key code and the character it types. The
// hosts that read such codes themselves share these rules; the sdl backend
// has the same rules over SDL's own key numbers (sdl_keys.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "display/keyboard_layout.h"

namespace platform::display {

// The name of the key's place (as key_places.h names places: "KeyA",
// "Digit2", "IntlRo"), empty for a code no place is known for.
std::string_view placeOfEvdevKey(uint32_t code);

// An X server's keycode for a Linux key code, and back.
constexpr uint32_t kXKeycodeOffset = 8;

// The virtual-key code of a key. Every key has one: a key the platform names
// nothing for gets VK_UNASSIGNED, so that it still makes a key message. With
// the user's layout at hand, the letter its key carries decides (a layout
// that moves letters keeps the platform's letter on the key), as do the
// Japanese keyboard's own keys wherever the layout puts them.
uint16_t virtualKeyOfEvdevKey(uint32_t code, const KeyboardLayout* layout);

// The character a key types by itself while nothing of the host composes
// text: what the user's layout gives it with Shift, Caps Lock and Num Lock,
// as a code page 932 character (double-byte: lead << 8 | trail); without a
// layout (or for a key it lacks), printable ASCII of a US keyboard. 0 for keys
// that type nothing, for control characters and while Ctrl or Alt is held
// (they make the key a command).
uint16_t characterOfEvdevKey(uint32_t code, const HeldModifiers& held,
                             const KeyboardLayout* layout);

// Shared with the sdl backend's rules (SDL's symbols for printable ASCII
// are the characters themselves, as the layout's are):
// - the virtual-key code the layout's own symbol for a Japanese keyboard key
//   gives, 0 for other symbols;
// - the virtual-key code of a key known only by the ASCII punctuation it
//   types (that of the US keyboard's key with it), 0 for other symbols;
// - what Shift makes a US keyboard's key type that types `plain` without
//   it, for keys other than letters: `plain` itself where Shift changes
//   nothing.
// (A Unicode character as one code page 932 character: characters.h.)
uint16_t virtualKeyOfJapaneseSymbol(uint32_t symbol);
uint16_t virtualKeyOfPunctuation(uint32_t symbol);
char usShifted(char plain);

}  // namespace platform::display
