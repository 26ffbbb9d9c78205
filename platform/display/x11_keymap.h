// The user's keyboard layout on an X server: the server's core keyboard,
// read through XKB on a connection of our own and followed as the user
// changes it (another layout set, a layout group switched).
#pragma once

#include <memory>

#include "display/keyboard_layout.h"

namespace platform::display::x11 {

// The keymap of the display named `display`; null when it gives none (no
// connection, no XKB).
std::unique_ptr<KeymapSource> connectKeymap(const char* display);

}  // namespace platform::display::x11
