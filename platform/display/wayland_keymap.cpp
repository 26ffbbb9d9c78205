/*
 * Maps the compositor's keymap file just long enough for KeyboardLayout to parse its text, then
 * unmaps it and closes the descriptor.
 */
#include "display/wayland_keymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <string_view>

namespace platform::display::wayland {

std::unique_ptr<KeyboardLayout> readKeymap(uint32_t format, int32_t fd, uint32_t size) {
    std::unique_ptr<KeyboardLayout> layout;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        // Newer wl_seat versions require a private mapping, as a shared one may fail.
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            layout = KeyboardLayout::fromText(std::string_view(static_cast<char*>(text), size));
            munmap(text, size);
        }
    }
    close(fd);
    return layout;
}

}  // namespace platform::display::wayland
