// The keymap a Wayland compositor hands its clients' keyboards, read into the
// user's keyboard layout: by the sdl backend's keyboard of its own on SDL's
// connection and by the saver's own Wayland window alike.
#pragma once

#include <cstdint>
#include <memory>

#include "display/keyboard_layout.h"

namespace platform::display::wayland {

// The layout of a wl_keyboard.keymap event's file; null when it is no XKB
// keymap or cannot be read. Closes `fd` in any case.
std::unique_ptr<KeyboardLayout> readKeymap(uint32_t format, int32_t fd, uint32_t size);

}  // namespace platform::display::wayland
