// Where the user's keyboard layout comes from: the X server's core keyboard
// or the Wayland compositor's keymap, followed as the user changes it.
#pragma once

#include <SDL.h>

#include <memory>

#include "display/keyboard_layout.h"

namespace platform::display {

class KeymapSource {
public:
    // Null when the window's display gives no keymap.
    static std::unique_ptr<KeymapSource> create(SDL_Window* window);
    virtual ~KeymapSource() = default;
    // The layout as it stands now (null while none can be had): changes the
    // host announced since the last call are taken in first.
    virtual const KeyboardLayout* current() = 0;
};

}  // namespace platform::display
