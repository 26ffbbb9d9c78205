// Host keys in the platform's terms: SDL key symbols and scan codes to
// virtual-key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::display {

// The virtual-key code of a host key, or 0 for keys the platform has none for.
uint16_t virtualKeyOf(const SDL_Keysym& key);

}  // namespace platform::display
