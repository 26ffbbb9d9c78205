// Where the user's keyboard layout comes from under SDL: the X server's core
// keyboard (x11_keymap.h) or the Wayland compositor's keymap, followed as the
// user changes it.
#pragma once

#include <SDL.h>

#include <memory>

#include "display/keyboard_layout.h"

namespace platform::display {

// Null when the window's display gives no keymap.
std::unique_ptr<KeymapSource> keymapSourceOf(SDL_Window* window);

}  // namespace platform::display
